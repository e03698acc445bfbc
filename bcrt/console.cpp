#include "bcrt/console.h"

#ifdef _WIN32
#include <windows.h>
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
  if (SavedCodePage != 0) SetConsoleOutputCP(SavedCodePage);
}

#else

void SaveAndSetOutputCodePage() {}
void RestoreOutputCodePage() {}

#endif

}  // namespace tarvik
