// keyToChar: the character a key code types, after the fixed codes of the cursor block.
//
// Characters are those of the US layout for the key's position, whatever layout the desktop uses: on a
// German keyboard the key labelled Z (US position Y) gives 'y', and keys whose US position has no
// character (dead keys, umlauts at US punctuation positions) give the US punctuation of that position.
// Only Shift, Control and Alt count; Caps Lock and Num Lock are ignored, so the keypad's digit keys give
// 0 (their unlocked meaning is the cursor block), as do function keys and modifiers.
//
// The modifier rules are those of a US layout: Alt alone is ignored (Alt+A gives 'a'), Control gives
// the control characters, and Control with Alt gives nothing. The translation uses only the low seven
// bits of the code, so an extended key gives the character of its non-extended twin (keypad Enter 13,
// keypad / the '/' of the main block, Print Screen the keypad '*').
#include "input/input_driver.h"
#include "input/key_codes.h"
#include "input/keyboard_device.h"

namespace {

// Per scan code: the character without modifiers, with Shift, with Control, with Shift and Control.
struct KeyChars {
  unsigned char plain, shift, control, shiftControl;
};

constexpr KeyChars letter(char c) {
  return {static_cast<unsigned char>(c), static_cast<unsigned char>(c - 32),
          static_cast<unsigned char>(c - 96), static_cast<unsigned char>(c - 96)};
}

// clang-format off
constexpr KeyChars kChars[128] = {
    {},                        // 0
    {27, 27, 27, 0},           // Escape
    {'1', '!', 0, 0},          // 2
    {'2', '@', 0, 0},          //
    {'3', '#', 0, 0},          //
    {'4', '$', 0, 0},          //
    {'5', '%', 0, 0},          //
    {'6', '^', 0, 30},         //
    {'7', '&', 0, 0},          //
    {'8', '*', 0, 0},          //
    {'9', '(', 0, 0},          //
    {'0', ')', 0, 0},          // 11
    {'-', '_', 0, 31},         // Minus
    {'=', '+', 0, 0},          // Equals
    {8, 8, 127, 0},            // Backspace
    {9, 9, 0, 0},              // Tab
    letter('q'), letter('w'), letter('e'), letter('r'), letter('t'),
    letter('y'), letter('u'), letter('i'), letter('o'), letter('p'),
    {'[', '{', 27, 0},         // 26
    {']', '}', 29, 0},         //
    {13, 13, 10, 0},           // Return
    {},                        // Left Control
    letter('a'), letter('s'), letter('d'), letter('f'), letter('g'),
    letter('h'), letter('j'), letter('k'), letter('l'),
    {';', ':', 0, 0},          // 39
    {'\'', '"', 0, 0},         //
    {'`', '~', 0, 0},          //
    {},                        // Left Shift
    {'\\', '|', 28, 0},        // 43
    letter('z'), letter('x'), letter('c'), letter('v'), letter('b'), letter('n'), letter('m'),
    {',', '<', 0, 0},          // 51
    {'.', '>', 0, 0},          //
    {'/', '?', 0, 0},          //
    {},                        // Right Shift
    {'*', '*', 0, 0},          // Keypad *
    {},                        // Left Alt
    {' ', ' ', ' ', 0},        // Space
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 58..73: Caps Lock, F1..F10...
    {'-', '-', 0, 0},          // 74 Keypad -
    {}, {}, {},                // 75..77
    {'+', '+', 0, 0},          // 78 Keypad +
    {}, {}, {}, {}, {}, {}, {},  // 79..85
    {'\\', '|', 28, 0},        // 86: the extra key of ISO keyboards
};
// clang-format on
static_assert(kChars[keycode::A].plain == 'a' && kChars[keycode::M].plain == 'm' &&
              kChars[keycode::Space].plain == ' ' && kChars[keycode::KeypadPlus].plain == '+' &&
              kChars[keycode::Oem102].plain == '\\' && kChars[keycode::Slash].plain == '/' &&
              kChars[keycode::Backslash].plain == '\\' && kChars[keycode::KeypadMinus].plain == '-' &&
              kChars[keycode::Return].plain == 13 && kChars[keycode::Tab].plain == 9);

// The cursor block translates to fixed codes.
int fixedChar(int code) {
  switch (code) {
    case keycode::Home:
      return 1;
    case keycode::End:
      return 2;
    case keycode::Insert:
      return 3;
    case keycode::Delete:
      return 4;
    case keycode::PageUp:
      return 5;
    case keycode::PageDown:
      return 6;
    case keycode::Up:
      return 28;
    case keycode::Down:
      return 29;
    case keycode::Right:
      return 30;
    case keycode::Left:
      return 31;
    default:
      return -1;
  }
}

}  // namespace

int InputDriver::keyToChar(int code) {
  KeyboardDevice* kb = keyboard();
  if (!kb) return 0;
  return keyToChar(code, kb->modifiersHeld());
}

int InputDriver::keyToChar(int code, uint8_t modifiers) {
  int fixed = fixedChar(code);
  if (fixed >= 0) return fixed;
  const KeyChars& k = kChars[code & 127];
  if (!k.plain) return 0;
  const bool shift = modifiers & InputDevice::kShiftHeld, control = modifiers & InputDevice::kControlHeld,
             alt = modifiers & InputDevice::kAltHeld;
  if (alt && control) return 0;
  if (control) return shift ? k.shiftControl : k.control;
  return shift ? k.shift : k.plain;
}
