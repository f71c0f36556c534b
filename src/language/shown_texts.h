#pragma once

#include <span>

// The texts that are looked up at the moment they are shown (messages, prompts, status texts,
// progress captions) rather than when a language is applied: their sections, keys and English
// defaults, for the language file that ships with the program and for the test that compares it
// with no file. The places that show them keep calling Lang with their own defaults; a key that
// places look up with different defaults is listed once per default.
struct ShownText {
    const char *section;
    int key;
    const char *englishDefault;
};
std::span<const ShownText> ShownTexts();
