#pragma once

// LangFormat fills the language's texts with values; it lives with the code below the language
// library (platform/lang_format.h), whose file formats and settings store word their texts too.
#include "platform/lang_format.h"
