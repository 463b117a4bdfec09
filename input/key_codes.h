// Key codes as programs see them: the keyboard's set-1 scan code (7 bits) plus 128 for an extended key,
// the numbering of the original hardware interface (1 Escape, 30 A, 200 cursor up, 157 right Control).
#pragma once

namespace keycode {
// clang-format off
enum : int {
  Escape = 1, Digit1 = 2, Digit0 = 11, Minus = 12, Equals = 13, Backspace = 14, Tab = 15,
  Q = 16, W = 17, E = 18, R = 19, T = 20, Y = 21, U = 22, I = 23, O = 24, P = 25,
  LeftBracket = 26, RightBracket = 27, Return = 28, LeftControl = 29,
  A = 30, S = 31, D = 32, F = 33, G = 34, H = 35, J = 36, K = 37, L = 38,
  Semicolon = 39, Apostrophe = 40, Grave = 41, LeftShift = 42, Backslash = 43,
  Z = 44, X = 45, C = 46, V = 47, B = 48, N = 49, M = 50, Comma = 51, Period = 52, Slash = 53,
  RightShift = 54, KeypadMultiply = 55, LeftAlt = 56, Space = 57, CapsLock = 58,
  F1 = 59, F10 = 68, NumLock = 69, ScrollLock = 70,
  Keypad7 = 71, Keypad8 = 72, Keypad9 = 73, KeypadMinus = 74, Keypad4 = 75, Keypad5 = 76, Keypad6 = 77,
  KeypadPlus = 78, Keypad1 = 79, Keypad2 = 80, Keypad3 = 81, Keypad0 = 82, KeypadPeriod = 83,
  Oem102 = 86, F11 = 87, F12 = 88, F13 = 100, F14 = 101, F15 = 102,
  Kana = 112, AbntC1 = 115, Convert = 121, NoConvert = 123, Yen = 125, AbntC2 = 126,
  KeypadEquals = 141, PrevTrack = 144, NextTrack = 153, KeypadEnter = 156, RightControl = 157,
  Mute = 160, Calculator = 161, PlayPause = 162, MediaStop = 164, VolumeDown = 174, VolumeUp = 176,
  WebHome = 178, KeypadComma = 179, KeypadDivide = 181, SysRq = 183, RightAlt = 184, Pause = 197,
  Home = 199, Up = 200, PageUp = 201, Left = 203, Right = 205, End = 207, Down = 208, PageDown = 209,
  Insert = 210, Delete = 211, LeftWin = 219, RightWin = 220, Apps = 221, Power = 222, Sleep = 223,
  WebSearch = 229, WebFavorites = 230, WebRefresh = 231, WebStop = 232, WebForward = 233, WebBack = 234,
  MyComputer = 235, Mail = 236, MediaSelect = 237,
};
// clang-format on
}  // namespace keycode
