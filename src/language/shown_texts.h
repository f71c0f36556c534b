#pragma once

#include <span>

// The texts that are looked up at the moment they are shown (messages, prompts, status texts,
// progress captions) rather than when a language is applied: their sections, keys and English
// defaults, for the language file that ships with the program. The places that show them keep
// calling Lang with their own defaults.
struct ShownText {
    const char *section;
    int key;
    const char *englishDefault;
};
std::span<const ShownText> ShownTexts();
