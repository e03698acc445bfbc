// Console set-up of the process: the output code page is saved and set to
// 1252 at start and restored at exit. Windows has such a setting; elsewhere
// these do nothing.
#pragma once

namespace tarvik {

constexpr unsigned EngineCodePage = 1252;

void SaveAndSetOutputCodePage();
void RestoreOutputCodePage();

// Puts standard input and output into binary mode where the platform has a
// text mode (Windows), so that replies end in exactly CR LF and input bytes
// reach the line reader unchanged.
void UseBinaryStandardStreams();

}  // namespace tarvik
