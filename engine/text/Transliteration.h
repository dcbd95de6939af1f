#pragma once

#include <string>
#include <string_view>

namespace engine {

/// `utf8` written in plain ASCII as ICU's Latin transliteration reads it: letters of other
/// scripts spelled in Latin ("陽大" → "yang da"), accents dropped ("Théodore" → "Theodore").
/// What has no ASCII spelling is left out. Safe to call from several threads.
std::string asciiTransliteration(std::string_view utf8);

}  // namespace engine
