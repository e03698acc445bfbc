#include "bcrt/console.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#endif

namespace tarvik {

#ifdef _WIN32

namespace {
UINT SavedCodePage = 0;
}

void SaveAndSetOutputCodePage() {
  SavedCodePage = GetConsoleOutputCP();
  SetConsoleOutputCP(EngineCodePage);
}

void RestoreOutputCodePage() {
  // 0 means there was no console to ask (output redirected to a pipe).
  if (SavedCodePage != 0) SetConsoleOutputCP(SavedCodePage);
}

void UseBinaryStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
}

#else

void SaveAndSetOutputCodePage() {}
void RestoreOutputCodePage() {}
void UseBinaryStandardStreams() {}

#endif

}  // namespace tarvik
