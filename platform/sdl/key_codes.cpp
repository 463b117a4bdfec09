// The one table from SDL scancodes (USB usage positions) to the key codes programs use.
//
// The table is by key position, not by the character printed on the key, so a game's "press A" is the
// key right of Caps Lock on every layout, as it was on the original hardware interface.
#include "input/key_codes.h"

#include <SDL_scancode.h>

#include <array>
#include <utility>

#include "platform/sdl/key_names.h"
#include "platform/sdl/sdl_video.h"

namespace {

using namespace keycode;

struct Pair {
  SDL_Scancode scancode;
  int code;
};

// clang-format off
constexpr Pair kPairs[] = {
    // Letters.
    {SDL_SCANCODE_A, A}, {SDL_SCANCODE_B, B}, {SDL_SCANCODE_C, C}, {SDL_SCANCODE_D, D},
    {SDL_SCANCODE_E, E}, {SDL_SCANCODE_F, F}, {SDL_SCANCODE_G, G}, {SDL_SCANCODE_H, H},
    {SDL_SCANCODE_I, I}, {SDL_SCANCODE_J, J}, {SDL_SCANCODE_K, K}, {SDL_SCANCODE_L, L},
    {SDL_SCANCODE_M, M}, {SDL_SCANCODE_N, N}, {SDL_SCANCODE_O, O}, {SDL_SCANCODE_P, P},
    {SDL_SCANCODE_Q, Q}, {SDL_SCANCODE_R, R}, {SDL_SCANCODE_S, S}, {SDL_SCANCODE_T, T},
    {SDL_SCANCODE_U, U}, {SDL_SCANCODE_V, V}, {SDL_SCANCODE_W, W}, {SDL_SCANCODE_X, X},
    {SDL_SCANCODE_Y, Y}, {SDL_SCANCODE_Z, Z},
    // Digits of the main block: 1..9 are 2..10, 0 is 11.
    {SDL_SCANCODE_1, Digit1}, {SDL_SCANCODE_2, Digit1 + 1}, {SDL_SCANCODE_3, Digit1 + 2},
    {SDL_SCANCODE_4, Digit1 + 3}, {SDL_SCANCODE_5, Digit1 + 4}, {SDL_SCANCODE_6, Digit1 + 5},
    {SDL_SCANCODE_7, Digit1 + 6}, {SDL_SCANCODE_8, Digit1 + 7}, {SDL_SCANCODE_9, Digit1 + 8},
    {SDL_SCANCODE_0, Digit0},
    // Editing, punctuation and the space bar.
    {SDL_SCANCODE_ESCAPE, Escape}, {SDL_SCANCODE_MINUS, Minus}, {SDL_SCANCODE_EQUALS, Equals},
    {SDL_SCANCODE_BACKSPACE, Backspace}, {SDL_SCANCODE_TAB, Tab}, {SDL_SCANCODE_LEFTBRACKET, LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, RightBracket}, {SDL_SCANCODE_RETURN, Return},
    {SDL_SCANCODE_SEMICOLON, Semicolon}, {SDL_SCANCODE_APOSTROPHE, Apostrophe}, {SDL_SCANCODE_GRAVE, Grave},
    {SDL_SCANCODE_BACKSLASH, Backslash}, {SDL_SCANCODE_NONUSHASH, Backslash}, {SDL_SCANCODE_COMMA, Comma},
    {SDL_SCANCODE_PERIOD, Period}, {SDL_SCANCODE_SLASH, Slash}, {SDL_SCANCODE_SPACE, Space},
    {SDL_SCANCODE_NONUSBACKSLASH, Oem102},
    // Function keys.
    {SDL_SCANCODE_F1, F1}, {SDL_SCANCODE_F2, F1 + 1}, {SDL_SCANCODE_F3, F1 + 2}, {SDL_SCANCODE_F4, F1 + 3},
    {SDL_SCANCODE_F5, F1 + 4}, {SDL_SCANCODE_F6, F1 + 5}, {SDL_SCANCODE_F7, F1 + 6},
    {SDL_SCANCODE_F8, F1 + 7}, {SDL_SCANCODE_F9, F1 + 8}, {SDL_SCANCODE_F10, F10}, {SDL_SCANCODE_F11, F11},
    {SDL_SCANCODE_F12, F12}, {SDL_SCANCODE_F13, F13}, {SDL_SCANCODE_F14, F14}, {SDL_SCANCODE_F15, F15},
    // Lock keys.
    {SDL_SCANCODE_CAPSLOCK, CapsLock}, {SDL_SCANCODE_NUMLOCKCLEAR, NumLock},
    {SDL_SCANCODE_SCROLLLOCK, ScrollLock},
    // Keypad.
    {SDL_SCANCODE_KP_0, Keypad0}, {SDL_SCANCODE_KP_1, Keypad1}, {SDL_SCANCODE_KP_2, Keypad2},
    {SDL_SCANCODE_KP_3, Keypad3}, {SDL_SCANCODE_KP_4, Keypad4}, {SDL_SCANCODE_KP_5, Keypad5},
    {SDL_SCANCODE_KP_6, Keypad6}, {SDL_SCANCODE_KP_7, Keypad7}, {SDL_SCANCODE_KP_8, Keypad8},
    {SDL_SCANCODE_KP_9, Keypad9}, {SDL_SCANCODE_KP_PERIOD, KeypadPeriod},
    {SDL_SCANCODE_KP_MULTIPLY, KeypadMultiply}, {SDL_SCANCODE_KP_MINUS, KeypadMinus},
    {SDL_SCANCODE_KP_PLUS, KeypadPlus}, {SDL_SCANCODE_KP_ENTER, KeypadEnter},
    {SDL_SCANCODE_KP_DIVIDE, KeypadDivide}, {SDL_SCANCODE_KP_EQUALS, KeypadEquals},
    {SDL_SCANCODE_KP_COMMA, KeypadComma},
    // Cursor keys and the block above them.
    {SDL_SCANCODE_UP, Up}, {SDL_SCANCODE_DOWN, Down}, {SDL_SCANCODE_LEFT, Left}, {SDL_SCANCODE_RIGHT, Right},
    {SDL_SCANCODE_HOME, Home}, {SDL_SCANCODE_END, End}, {SDL_SCANCODE_INSERT, Insert},
    {SDL_SCANCODE_DELETE, Delete}, {SDL_SCANCODE_PAGEUP, PageUp}, {SDL_SCANCODE_PAGEDOWN, PageDown},
    // Modifiers, left and right.
    {SDL_SCANCODE_LSHIFT, LeftShift}, {SDL_SCANCODE_RSHIFT, RightShift},
    {SDL_SCANCODE_LCTRL, LeftControl}, {SDL_SCANCODE_RCTRL, RightControl},
    {SDL_SCANCODE_LALT, LeftAlt}, {SDL_SCANCODE_RALT, RightAlt},
    {SDL_SCANCODE_LGUI, LeftWin}, {SDL_SCANCODE_RGUI, RightWin},
    // System keys.
    {SDL_SCANCODE_PRINTSCREEN, SysRq}, {SDL_SCANCODE_PAUSE, Pause}, {SDL_SCANCODE_APPLICATION, Apps},
    {SDL_SCANCODE_POWER, Power}, {SDL_SCANCODE_SLEEP, Sleep},
    // National keys of Japanese and Brazilian keyboards.
    {SDL_SCANCODE_INTERNATIONAL1, AbntC1}, {SDL_SCANCODE_INTERNATIONAL2, Kana},
    {SDL_SCANCODE_INTERNATIONAL3, Yen}, {SDL_SCANCODE_INTERNATIONAL4, Convert},
    {SDL_SCANCODE_INTERNATIONAL5, NoConvert},
    // Media and browser keys.
    {SDL_SCANCODE_AUDIONEXT, NextTrack}, {SDL_SCANCODE_AUDIOPREV, PrevTrack},
    {SDL_SCANCODE_AUDIOSTOP, MediaStop}, {SDL_SCANCODE_AUDIOPLAY, PlayPause},
    {SDL_SCANCODE_AUDIOMUTE, Mute}, {SDL_SCANCODE_MUTE, Mute}, {SDL_SCANCODE_VOLUMEUP, VolumeUp},
    {SDL_SCANCODE_VOLUMEDOWN, VolumeDown}, {SDL_SCANCODE_MEDIASELECT, MediaSelect},
    {SDL_SCANCODE_WWW, WebHome}, {SDL_SCANCODE_AC_HOME, WebHome}, {SDL_SCANCODE_MAIL, Mail},
    {SDL_SCANCODE_CALCULATOR, Calculator}, {SDL_SCANCODE_COMPUTER, MyComputer},
    {SDL_SCANCODE_AC_SEARCH, WebSearch}, {SDL_SCANCODE_AC_BOOKMARKS, WebFavorites},
    {SDL_SCANCODE_AC_REFRESH, WebRefresh}, {SDL_SCANCODE_AC_STOP, WebStop},
    {SDL_SCANCODE_AC_FORWARD, WebForward}, {SDL_SCANCODE_AC_BACK, WebBack},
};
// clang-format on

constexpr std::array<unsigned char, SDL_NUM_SCANCODES> makeTable() {
  std::array<unsigned char, SDL_NUM_SCANCODES> t{};
  for (const Pair& p : kPairs) t[p.scancode] = static_cast<unsigned char>(p.code);
  return t;
}

constexpr auto kTable = makeTable();

// SDL names no national keys; these are the names their key codes carry.
constexpr std::pair<int, const char*> kNationalKeyNames[] = {
    {Oem102, "ISO extra key (left of Z)"},
    {Kana, "Kana"},
    {AbntC1, "Brazilian /"},
    {Convert, "Convert"},
    {NoConvert, "No Convert"},
    {Yen, "Yen"},
};

}  // namespace

int keyCodeFromScancode(int scancode) {
  return scancode >= 0 && scancode < SDL_NUM_SCANCODES ? kTable[scancode] : 0;
}

const char* keyCodeName(int code) {
  for (const Pair& p : kPairs)
    if (p.code == code && *SDL_GetScancodeName(p.scancode)) return SDL_GetScancodeName(p.scancode);
  for (const auto& [national, name] : kNationalKeyNames)
    if (national == code) return name;
  return nullptr;
}
