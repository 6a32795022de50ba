// Text between the converter's UTF-8 strings and the UTF-16 of the Windows
// API (Windows only).
#ifndef VERTO_PLATFORM_WINDOWS_TEXT_H_
#define VERTO_PLATFORM_WINDOWS_TEXT_H_

#include <string>
#include <string_view>

namespace verto {

// UTF-8 (or, for bytes that are not UTF-8, the ANSI code page) as UTF-16.
std::wstring WideText(std::string_view text);
// UTF-16 as UTF-8.
std::string Utf8Text(std::wstring_view text);

}  // namespace verto

#endif  // VERTO_PLATFORM_WINDOWS_TEXT_H_
