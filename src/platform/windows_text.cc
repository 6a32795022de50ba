#include "platform/windows_text.h"

#include <windows.h>

#include <climits>

namespace verto {

namespace {

std::wstring Convert(UINT codePage, DWORD flags, std::string_view text) {
  const int size = MultiByteToWideChar(codePage, flags, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0);
  if (size <= 0) return {};
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(codePage, flags, text.data(), static_cast<int>(text.size()), wide.data(),
                      size);
  return wide;
}

}  // namespace

std::wstring WideText(std::string_view text) {
  if (text.empty() || text.size() > INT_MAX) return {};
  // A name typed in the ANSI code page (a source's bytes, say) is not
  // valid UTF-8: it is read as the system reads such names.
  std::wstring wide = Convert(CP_UTF8, MB_ERR_INVALID_CHARS, text);
  return wide.empty() ? Convert(CP_ACP, 0, text) : wide;
}

std::string Utf8Text(std::wstring_view text) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int length = static_cast<int>(text.size());
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr,
                                       nullptr);
  if (size <= 0) return {};
  std::string narrow(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, narrow.data(), size, nullptr, nullptr);
  return narrow;
}

}  // namespace verto
