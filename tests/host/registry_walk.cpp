// The symbol registry as a whole: every module's declarations, the walk that joins them, the grammar
// they follow and the link names they give, and the enumeration that hosts and the linker use.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/link_name.h"
#include "krandle/host.h"
#include "runtime/modules.h"
#include "runtime/registry.h"

namespace {

using Walk = std::vector<std::pair<const char*, uintptr_t>>;
// Register functions take a plain function pointer, which cannot capture state, so the walk is
// collected in this global.
Walk recorded;
void record(const char* d, uintptr_t a) { recorded.emplace_back(d, a); }

// Returns a copy of the collected walk, so each result stays unchanged when a later walk clears
// and refills the global.
Walk walkOf(void (*registerFn)(RegisterFn)) {
  recorded.clear();
  registerFn(record);
  return recorded;
}

// Each module's declarations, in the order it registers them, with the number it registers. Modules
// that are not built yet register nothing.
struct Module {
  // Used only as the trace label, so a failure names the module it came from.
  const char* name;
  void (*registerFn)(RegisterFn);
  // Checked against both the walk and the declaration list, so editing one of those without the
  // other fails.
  size_t count;
  std::vector<const char*> declarations;
};
// The order of this array must match the order in which runtime_register calls the modules, since
// the whole walk is compared with their joined walks.
const Module modules[] = {
    {"system",
     system_register,
     18,
     {"End", "Stop", "AppTitle$title$close_prompt=\"\"", "RuntimeError$message", "ExecFile$command",
      "Delay%millisecs", "%MilliSecs", "$CommandLine", "$SystemProperty$property", "$GetEnv$env_var",
      "SetEnv$env_var$value", "%CreateTimer%hertz", "%WaitTimer%timer", "FreeTimer%timer", "DebugLog$text",
      "_krDebugStmt", "_krDebugEnter", "_krDebugLeave"}},
    {"basic",
     basic_register,
     51,
     {"_krIntType",    "_krFltType",       "_krStrType",       "_krCStrType",      "_krStrLoad",
      "_krStrRelease", "_krStrStore",      "_krStrCompare",    "_krStrConcat",     "_krStrToInt",
      "_krStrFromInt", "_krStrToFloat",    "_krStrFromFloat",  "_krStrConst",      "_krDimArray",
      "_krUndimArray", "_krArrayBoundsEx", "_krVecAlloc",      "_krVecFree",       "_krVecBoundsEx",
      "_krIndexEx",    "_krObjNew",        "_krObjDelete",     "_krObjDeleteEach", "_krObjRelease",
      "_krObjStore",   "_krObjCompare",    "_krObjNext",       "_krObjPrev",       "_krObjFirst",
      "_krObjLast",    "_krObjInsBefore",  "_krObjInsAfter",   "_krObjEachFirst",  "_krObjEachNext",
      "_krObjToStr",   "_krObjToHandle",   "_krObjFromHandle", "_krNullObjEx",     "_krRestore",
      "_krReadInt",    "_krReadFloat",     "_krReadStr",       "_krAbs",           "_krSgn",
      "_krMod",        "_krFAbs",          "_krFSgn",          "_krFMod",          "_krFPow",
      "RuntimeStats"}},
    {"math",
     math_register,
     16,
     {"#Sin#degrees", "#Cos#degrees", "#Tan#degrees", "#ASin#float", "#ACos#float", "#ATan#float",
      "#ATan2#floata#floatb", "#Sqr#float", "#Floor#float", "#Ceil#float", "#Exp#float", "#Log#float",
      "#Log10#float", "#Rnd#from#to=0", "%Rand%from%to=1", "SeedRnd%seed"}},
    {"string",
     string_register,
     18,
     {"$String$string%repeat", "$Left$string%count", "$Right$string%count", "$Replace$string$from$to",
      "%Instr$string$find%from=1", "$Mid$string%start%count=-1", "$Upper$string", "$Lower$string",
      "$Trim$string", "$LSet$string%size", "$RSet$string%size", "$Chr%ascii", "%Asc$string", "%Len$string",
      "$Hex%value", "$Bin%value", "$CurrentDate", "$CurrentTime"}},
    {"stream",
     stream_register,
     15,
     {"%Eof%stream", "%ReadAvail%stream", "%ReadByte%stream", "%ReadShort%stream", "%ReadInt%stream",
      "#ReadFloat%stream", "$ReadString%stream", "$ReadLine%stream", "WriteByte%stream%byte",
      "WriteShort%stream%short", "WriteInt%stream%int", "WriteFloat%stream#float",
      "WriteString%stream$string", "WriteLine%stream$string",
      "CopyStream%src_stream%dest_stream%buffer_size=16384"}},
    {"sockets",
     sockets_register,
     20,
     {"$DottedIP%IP",
      "%CountHostIPs$host_name",
      "%HostIP%host_index",
      "%CreateUDPStream%port=0",
      "CloseUDPStream%udp_stream",
      "SendUDPMsg%udp_stream%dest_ip%dest_port=0",
      "%RecvUDPMsg%udp_stream",
      "%UDPStreamIP%udp_stream",
      "%UDPStreamPort%udp_stream",
      "%UDPMsgIP%udp_stream",
      "%UDPMsgPort%udp_stream",
      "UDPTimeouts%recv_timeout",
      "%OpenTCPStream$server%server_port%local_port=0",
      "CloseTCPStream%tcp_stream",
      "%CreateTCPServer%port",
      "CloseTCPServer%tcp_server",
      "%AcceptTCPStream%tcp_server",
      "%TCPStreamIP%tcp_stream",
      "%TCPStreamPort%tcp_stream",
      "TCPTimeouts%read_millis%accept_millis"}},
    {"filesystem",
     filesystem_register,
     17,
     {"%OpenFile$filename", "%ReadFile$filename", "%WriteFile$filename", "CloseFile%file_stream",
      "%FilePos%file_stream", "%SeekFile%file_stream%pos", "%ReadDir$dirname", "CloseDir%dir",
      "$NextFile%dir", "$CurrentDir", "ChangeDir$dir", "CreateDir$dir", "DeleteDir$dir", "%FileSize$file",
      "%FileType$file", "CopyFile$file$to", "DeleteFile$file"}},
    {"bank",
     bank_register,
     17,
     {"%CreateBank%size=0", "FreeBank%bank", "%BankSize%bank", "ResizeBank%bank%size",
      "CopyBank%src_bank%src_offset%dest_bank%dest_offset%count", "%PeekByte%bank%offset",
      "%PeekShort%bank%offset", "%PeekInt%bank%offset", "#PeekFloat%bank%offset",
      "PokeByte%bank%offset%value", "PokeShort%bank%offset%value", "PokeInt%bank%offset%value",
      "PokeFloat%bank%offset#value", "%ReadBytes%bank%file%offset%count",
      "%WriteBytes%bank%file%offset%count", "%CallDLL$dll_name$func_name%in_bank=0%out_bank=0",
      "_krBankView"}},
    {"graphics",
     graphics_register,
     98,
     {"%CountGfxDrivers",
      "$GfxDriverName%driver",
      "SetGfxDriver%driver",
      "%CountGfxModes",
      "%GfxModeExists%width%height%depth",
      "%GfxModeWidth%mode",
      "%GfxModeHeight%mode",
      "%GfxModeDepth%mode",
      "%AvailVidMem",
      "%TotalVidMem",
      "Graphics%width%height%depth=0%mode=0",
      "EndGraphics",
      "%FrontBuffer",
      "%BackBuffer",
      "%ScanLine",
      "VWait%frames=1",
      "Flip%vwait=1",
      "%GraphicsWidth",
      "%GraphicsHeight",
      "%GraphicsDepth",
      "SetBuffer%buffer",
      "%GraphicsBuffer",
      "LockBuffer%buffer=0",
      "UnlockBuffer%buffer=0",
      "%ReadPixel%x%y%buffer=0",
      "WritePixel%x%y%argb%buffer=0",
      "%ReadPixelFast%x%y%buffer=0",
      "WritePixelFast%x%y%argb%buffer=0",
      "CopyPixel%src_x%src_y%src_buffer%dest_x%dest_y%dest_buffer=0",
      "CopyPixelFast%src_x%src_y%src_buffer%dest_x%dest_y%dest_buffer=0",
      "CopyRect%source_x%source_y%width%height%dest_x%dest_y%src_buffer=0%dest_buffer=0",
      "%LoadBuffer%buffer$bmpfile",
      "%SaveBuffer%buffer$bmpfile",
      "Origin%x%y",
      "Viewport%x%y%width%height",
      "Color%red%green%blue",
      "GetColor%x%y",
      "%ColorRed",
      "%ColorGreen",
      "%ColorBlue",
      "ClsColor%red%green%blue",
      "Cls",
      "Plot%x%y",
      "Line%x1%y1%x2%y2",
      "Rect%x%y%width%height%solid=1",
      "Oval%x%y%width%height%solid=1",
      "%LoadImage$bmpfile",
      "%LoadAnimImage$bmpfile%cellwidth%cellheight%first%count",
      "%CreateImage%width%height%frames=1",
      "%CopyImage%image",
      "FreeImage%image",
      "%SaveImage%image$bmpfile%frame=0",
      "GrabImage%image%x%y%frame=0",
      "%ImageBuffer%image%frame=0",
      "DrawImage%image%x%y%frame=0",
      "DrawBlock%image%x%y%frame=0",
      "TileImage%image%x=0%y=0%frame=0",
      "TileBlock%image%x=0%y=0%frame=0",
      "DrawImageRect%image%x%y%rect_x%rect_y%rect_width%rect_height%frame=0",
      "DrawBlockRect%image%x%y%rect_x%rect_y%rect_width%rect_height%frame=0",
      "MaskImage%image%red%green%blue",
      "HandleImage%image%x%y",
      "MidHandle%image",
      "AutoMidHandle%enable",
      "%ImageWidth%image",
      "%ImageHeight%image",
      "%ImageXHandle%image",
      "%ImageYHandle%image",
      "%ImagesOverlap%image1%x1%y1%image2%x2%y2",
      "%ImagesCollide%image1%x1%y1%frame1%image2%x2%y2%frame2",
      "%RectsOverlap%x1%y1%width1%height1%x2%y2%width2%height2",
      "%ImageRectOverlap%image%x%y%rect_x%rect_y%rect_width%rect_height",
      "%ImageRectCollide%image%x%y%frame%rect_x%rect_y%rect_width%rect_height",
      "TFormImage%image#a#b#c#d",
      "ScaleImage%image#xscale#yscale",
      "ResizeImage%image#width#height",
      "RotateImage%image#angle",
      "TFormFilter%enable",
      "%LoadFont$fontname%height=12%bold=0%italic=0%underline=0",
      "SetFont%font",
      "FreeFont%font",
      "%FontWidth",
      "%FontHeight",
      "%StringWidth$string",
      "%StringHeight$string",
      "Text%x%y$text%centre_x=0%centre_y=0",
      "Write$string",
      "Print$string=\"\"",
      "$Input$prompt=\"\"",
      "Locate%x%y",
      "ShowPointer",
      "HidePointer",
      "%OpenMovie$file",
      "%DrawMovie%movie%x=0%y=0%w=-1%h=-1",
      "%MovieWidth%movie",
      "%MovieHeight%movie",
      "%MoviePlaying%movie",
      "CloseMovie%movie"}},
    {"input",
     input_register,
     31,
     {"%KeyDown%key",
      "%KeyHit%key",
      "%GetKey",
      "%WaitKey",
      "FlushKeys",
      "%MouseDown%button",
      "%MouseHit%button",
      "%GetMouse",
      "%WaitMouse",
      "%MouseWait",
      "%MouseX",
      "%MouseY",
      "%MouseZ",
      "%MouseXSpeed",
      "%MouseYSpeed",
      "%MouseZSpeed",
      "FlushMouse",
      "MoveMouse%x%y",
      "%JoyType%port=0",
      "%JoyDown%button%port=0",
      "%JoyHit%button%port=0",
      "%GetJoy%port=0",
      "%WaitJoy%port=0",
      "%JoyWait%port=0",
      "#JoyX%port=0",
      "#JoyY%port=0",
      "#JoyZ%port=0",
      "%JoyXDir%port=0",
      "%JoyYDir%port=0",
      "%JoyZDir%port=0",
      "FlushJoy"}},
    {"audio",
     audio_register,
     16,
     {"%LoadSound$filename", "FreeSound%sound", "LoopSound%sound", "SoundPitch%sound%pitch",
      "SoundVolume%sound#volume", "SoundPan%sound#pan", "%PlaySound%sound", "%PlayMusic$midifile",
      "%PlayCDTrack%track%mode=1", "StopChannel%channel", "PauseChannel%channel", "ResumeChannel%channel",
      "ChannelPitch%channel%pitch", "ChannelVolume%channel#volume", "ChannelPan%channel#pan",
      "%ChannelPlaying%channel"}},
    {"multiplay",
     multiplay_register,
     14,
     {"%StartNetGame", "%HostNetGame$game_name", "%JoinNetGame$game_name$ip_address", "StopNetGame",
      "%CreateNetPlayer$name", "DeleteNetPlayer%player", "$NetPlayerName%player", "%NetPlayerLocal%player",
      "%SendNetMsg%type$msg%from_player%to_player=0%reliable=1", "%RecvNetMsg", "%NetMsgType", "%NetMsgFrom",
      "%NetMsgTo", "$NetMsgData"}},
};

// Each module is walked on its own and compared text by text with its table.
TEST(Registry, EveryModuleRegistersItsTableInOrder) {
  for (const Module& m : modules) {
    SCOPED_TRACE(m.name);
    Walk w = walkOf(m.registerFn);
    // ASSERT leaves the whole test, so the indexing below never runs past either vector.
    ASSERT_EQ(w.size(), m.count);
    ASSERT_EQ(m.declarations.size(), m.count);
    for (size_t i = 0; i < w.size(); ++i) {
      // Compares the text, not the pointer, since the table's literals are separate strings.
      EXPECT_STREQ(w[i].first, m.declarations[i]) << "registration " << i;
      // A zero address would mean a declaration with nothing bound to it.
      EXPECT_NE(w[i].second, 0u) << w[i].first;
    }
  }
}

// The full walk must equal the module walks laid end to end.
TEST(Registry, TheWalkIsTheModulesInOrderWithEachTextOnce) {
  Walk whole = walkOf(runtime_register);
  Walk joined;
  for (const Module& m : modules) {
    Walk w = walkOf(m.registerFn);
    joined.insert(joined.end(), w.begin(), w.end());
  }
  // Pairs compare the declaration pointers themselves and the addresses. So the full walk must
  // hand out the very same string objects as the module walks, not just equal texts.
  EXPECT_EQ(whole, joined);
  // Two checks are kept. Pointers catch one string registered twice, and texts catch two separate
  // strings with equal content.
  std::set<const char*> pointers;
  std::set<std::string> texts;
  for (auto& [d, a] : whole) {
    EXPECT_TRUE(pointers.insert(d).second) << "registered twice: " << d;
    EXPECT_TRUE(texts.insert(d).second) << "declared twice: " << d;
  }
  // A second walk registers the same texts at the same addresses.
  EXPECT_EQ(walkOf(runtime_register), whole);
}

// These are plain ASCII tests with no locale, so the grammar accepts exactly these ranges.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isTypeChar(char c) { return c == '%' || c == '#' || c == '$'; }

// Checks a declaration against the grammar: "_" + name for helpers and data; otherwise an optional
// result character, a name (a letter, then letters and digits), then parameters, each a type
// character, a name of letters, digits and "_", and an optional default (an integer or ""); once one
// parameter has a default every later one has too. Returns what is wrong, or "" if nothing is.
std::string grammarFault(std::string_view d) {
  // Worked example: "%Rand%from%to=1" skips the "%" to reach "Rand" and reads "%from" with no
  // default. It then reads "%to" and finds "=" at index 13 followed by the digit "1", so it
  // returns "".
  if (d.empty()) return "empty";
  size_t i = 0;
  // Advances over a name and returns the index just past it. Only parameter and helper names may
  // contain "_", and command names may not.
  auto nameEnd = [&](size_t from, bool underscore) {
    while (from < d.size() && (isLetter(d[from]) || isDigit(d[from]) || (underscore && d[from] == '_')))
      ++from;
    return from;
  };
  // A helper is "_" and then one name that must fill the rest of the text, so "_kr-Str" fails at
  // "-".
  if (d[0] == '_') {
    if (d.size() < 2 || !isLetter(d[1])) return "helper name must start with a letter";
    return nameEnd(1, true) == d.size() ? "" : "helper name has other characters";
  }
  // The result character is optional. A bare "%" then leaves nothing to start a name, so it fails
  // on the next check.
  if (isTypeChar(d[0])) ++i;
  // Also rejects "%9Lives", whose name starts with a digit.
  if (i >= d.size() || !isLetter(d[i])) return "command name must start with a letter";
  // The command name stops at the first character that is not a letter or digit. "Key Down"
  // therefore hands the space to the parameter loop, which rejects it for lacking a type
  // character.
  i = nameEnd(i, false);
  bool defaulted = false;
  while (i < d.size()) {
    // Each pass reads one parameter: its type character, name and optional default.
    if (!isTypeChar(d[i])) return "parameter without a type character at " + std::to_string(i);
    size_t nameStart = ++i;
    i = nameEnd(i, true);
    // Catches "%KeyDown%", where the type character is the last character of the text.
    if (i == nameStart) return "parameter without a name at " + std::to_string(i);
    // Once any default is seen, the flag stays set for every later parameter.
    if (i < d.size() && d[i] == '=') {
      defaulted = true;
      ++i;
      // The index is at most the size here because "=" sat just before it, so substr returns at
      // most two characters and never throws.
      if (d.substr(i, 2) == "\"\"") {
        i += 2;
      } else {
        // A minus sign is allowed but must be followed by a digit, so "Fn%a=-" fails.
        if (i < d.size() && d[i] == '-') ++i;
        size_t digits = i;
        while (i < d.size() && isDigit(d[i])) ++i;
        // Rejects defaults such as "x" in "Text$t=x".
        if (i == digits) return "default is neither an integer nor \"\"";
      }
    } else if (defaulted) {
      // Rejects "Rect%x=1%y", where the required parameter "%y" follows a defaulted "%x".
      return "parameter without a default after a defaulted one";
    }
  }
  // Reached when every character was consumed by the name and its parameters.
  return "";
}

// Every registered declaration must pass the grammar and map to a link name that no other
// declaration uses.
TEST(Registry, EveryDeclarationParsesAndLinksUnderItsOwnName) {
  std::map<std::string, const char*> byLinkName;
  for (auto& [d, a] : walkOf(runtime_register)) {
    EXPECT_EQ(grammarFault(d), "") << d;
    // The map keeps the first declaration for each link name, so a clash reports both texts.
    auto [it, fresh] = byLinkName.emplace(linkName(d), d);
    EXPECT_TRUE(fresh) << d << " and " << it->second << " both link as " << it->first;
  }
  // The grammar checker itself refuses what the grammar forbids.
  for (const char* bad : {"", "%", "Key Down", "%KeyDown%", "%KeyDown key", "Rect%x=1%y", "Text$t=x", "_",
                          "_kr-Str", "%9Lives", "Fn%a=-"})
    EXPECT_NE(grammarFault(bad), "") << bad;
}

// Alias declarations are separate texts whose link names share one address.
TEST(Registry, AliasesLinkAsTwoNamesBoundToOneHandler) {
  std::map<std::string, uint32_t> byLinkName;
  // Each link name is mapped to the address registered with it.
  for (auto& [d, a] : walkOf(runtime_register)) byLinkName[linkName(d)] = a;
  for (auto [first, second] :
       {std::pair{"_fmousewait", "_fwaitmouse"}, std::pair{"_fjoywait", "_fwaitjoy"}}) {
    ASSERT_TRUE(byLinkName.count(first) && byLinkName.count(second)) << first;
    EXPECT_EQ(byLinkName[first], byLinkName[second]) << first;
  }
  // As these expectations show, a command's link name is "_f" plus its lower-cased name. A
  // helper's link name adds one more "_" before its declaration.
  EXPECT_TRUE(byLinkName.count("_fsystemproperty"));
  EXPECT_TRUE(byLinkName.count("__krStrLoad"));
}

// The host enumeration must yield the same declarations as a direct walk, each once, and yield
// them again after it ends.
TEST(Registry, EnumerationMatchesTheWalkAndRepeats) {
  Walk walk = walkOf(runtime_register);
  krandle::HostRuntime* h = runtimeGetRuntime();
  // Two rounds check that the null that ends one enumeration leaves the next call starting from
  // the beginning.
  for (int round = 0; round < 2; ++round) {
    std::map<std::string, int> seen;
    size_t count = 0;
    while (const char* d = h->nextSym()) {
      ++count;
      // symValue answers for that very pointer during the walk, and not for a copy of its text.
      uint32_t expected = 0;
      // Looks up the expected address by pointer equality, the same rule symValue is being checked
      // against.
      for (auto& [decl, addr] : walk)
        if (decl == d) expected = addr;
      EXPECT_EQ(static_cast<uint32_t>(h->symValue(d)), expected) << d;
      std::string copy = d;
      // A copy in its own buffer has equal text but a different pointer, and symValue must answer
      // -1 for it.
      if (copy.c_str() != d) {
        EXPECT_EQ(h->symValue(copy.c_str()), -1) << d;
      }
      ++seen[d];
    }
    // The enumeration yields exactly as many declarations as the walk, with none repeated.
    EXPECT_EQ(count, walk.size());
    for (auto& [d, n] : seen) EXPECT_EQ(n, 1) << d;
  }
  // After the enumeration ended the registry is empty again.
  ASSERT_FALSE(walk.empty());
  // After the last round has ended, even a pointer that was registered is no longer known.
  EXPECT_EQ(h->symValue(walk[0].first), -1);
}

// clearSyms after one step makes the next nextSym return the first declaration again.
TEST(Registry, ClearSymsRestartsTheEnumeration) {
  krandle::HostRuntime* h = runtimeGetRuntime();
  const char* first = h->nextSym();
  h->clearSyms();
  EXPECT_EQ(h->nextSym(), first);
  // Clears the enumeration once more so that it is not left one step in.
  h->clearSyms();
}

}  // namespace
