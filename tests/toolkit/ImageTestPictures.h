#pragma once
// PNG files made for the picture control's tests, written to disk as a user's pictures would be.
#include <string>

namespace imagetest {

// Left half red, right half green (or the other way round), fully opaque.
void WriteHalvesPng(const std::wstring& path, int width, int height, bool greenFirst = false);
// A small landscape: sky gradient, sun, hills, with a transparent rounded border so what lies
// behind the control shows through.
void WriteScenePng(const std::wstring& path, int width, int height);

} // namespace imagetest
