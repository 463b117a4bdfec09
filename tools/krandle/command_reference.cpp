// Command declarations for people, from the run-time's own declaration strings.
#include "tools/krandle/command_reference.h"

namespace lsp {

namespace {

std::string resultName(char result) {
  return result == '%' ? "an integer" : result == '#' ? "a float" : result == '$' ? "a string" : "nothing";
}

// The declaration text with the parameters' places, without the reference text.
Signature declaration(const basic::Command& command) {
  Signature s;
  const bool call = command.result != 0;
  s.label = command.spelling + (call && command.result != '%' ? std::string(1, command.result) : "");
  s.label += call ? "(" : command.params.empty() ? "" : " ";
  bool optional = false;
  for (size_t i = 0; i < command.params.size(); ++i) {
    const basic::CommandParam& p = command.params[i];
    if (p.hasDefault && !optional) {
      s.label += i ? " [, " : "[";
      optional = true;
    } else if (i) {
      s.label += ", ";
    }
    int start = static_cast<int>(s.label.size());
    s.label += p.name + (p.type == '%' ? "" : std::string(1, p.type));
    if (p.hasDefault) s.label += " = " + (p.type == '$' ? "\"" + p.defaultText + "\"" : p.defaultText);
    s.parameters.emplace_back(start, static_cast<int>(s.label.size()));
  }
  if (optional) s.label += "]";
  if (call) s.label += ")";
  return s;
}

}  // namespace

const basic::Command* findCommand(const std::string& name) {
  const auto& table = basic::commandTable();
  auto it = table.find(name);
  return it == table.end() ? nullptr : &it->second;
}

Signature commandSignature(const basic::Command& command) {
  Signature s = declaration(command);
  s.documentation = commandMarkdown(command);
  return s;
}

std::string commandMarkdown(const basic::Command& command) {
  std::string text = "```\n" + declaration(command).label + "\n```\n\nRun-time command. ";
  if (command.params.empty())
    text += "Takes no values";
  else
    text += "Takes " + std::to_string(command.params.size()) +
            (command.params.size() == 1 ? " value" : " values");
  text += " and gives " + resultName(command.result) + ".";
  return text;
}

Signature functionSignature(const std::string& nameWithSuffix, const std::vector<std::string>& parameters) {
  Signature s;
  s.label = nameWithSuffix + "(";
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (i) s.label += ", ";
    int start = static_cast<int>(s.label.size());
    s.label += parameters[i];
    s.parameters.emplace_back(start, static_cast<int>(s.label.size()));
  }
  s.label += ")";
  return s;
}

}  // namespace lsp
