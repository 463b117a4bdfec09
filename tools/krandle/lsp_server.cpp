// The language server's protocol handling.
#include "tools/krandle/lsp_server.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace lsp {

namespace {

// Error codes of JSON-RPC and of the protocol.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
// -32002 is the protocol's ServerNotInitialized code.
constexpr int kServerNotInitialized = -32002;

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The end of what a diagnostic points at: the name or number that starts at `start`, with its
// suffix, a string up to its closing quote, or else one character.
size_t diagnosticEnd(const std::string& line, size_t start) {
  // A start at or past the end of the line gives an empty range.
  if (start >= line.size()) return start;
  size_t end = start;
  // An unclosed string runs to the end of the line.
  if (line[start] == '"') {
    end = line.find('"', start + 1);
    return end == std::string::npos ? line.size() : end + 1;
  }
  while (end < line.size() && isNameChar(line[end])) ++end;
  // For "Print foo$ + 1" starting at 6, the name ends at 9 and the '$' extends it to 10.
  if (end > start && end < line.size() && (line[end] == '%' || line[end] == '#' || line[end] == '$')) ++end;
  // A start on a non-name character, such as an operator, covers that one character.
  return end > start ? end : start + 1;
}

// The deepest nesting of arrays and objects in a JSON text (strings skipped). The JSON library
// builds, copies and frees nested values recursively: a message nested a hundred thousand levels deep
// would overflow the stack, so such a message is refused before it is parsed.
constexpr int kMaxNesting = 256;
int nesting(const std::string& text) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // A backslash in a string skips the next character, so an escaped quote does not end the
      // string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

int Server::run() {
  for (;;) {
    std::string body, error;
    Transport::Read r = transport_.read(body, error);
    // The protocol makes the exit code 0 only when a shutdown request came before the input ended.
    if (r == Transport::Read::End) return shutdown_ ? 0 : 1;
    if (r == Transport::Read::Broken) {
      std::fprintf(stderr, "krandle lsp: %s; stopping\n", error.c_str());
      return 1;
    }
    // The depth is checked on the raw text before parsing, because parsing itself would recurse
    // that deep.
    if (nesting(body) > kMaxNesting) {
      replyError(nullptr, kParseError, "the message is nested too deeply");
      continue;
    }
    // The false argument turns off exceptions, so bad JSON yields a discarded value instead of
    // throwing.
    json message = json::parse(body, nullptr, false);
    if (message.is_discarded()) {
      replyError(nullptr, kParseError, "the message is not JSON");
      continue;
    }
    handle(message);
    // The exit notification ends the loop here, with code 0 only after shutdown.
    if (exit_) return shutdown_ ? 0 : 1;
    // Diagnostics wait until the editor has sent everything it had: a burst of keystrokes costs one
    // analysis.
    if (!transport_.pending()) publishPending();
  }
}

void Server::handle(const json& message) {
  // Responses, which carry result or error, and method-less objects without an id are dropped
  // silently. Only a method-less object with an id, or a non-object, gets an error.
  if (!message.is_object() || !message.contains("method") || !message["method"].is_string()) {
    // A response to something the server never asked, or garbage.
    if (message.is_object() && message.contains("id") && !message.contains("result") &&
        !message.contains("error"))
      replyError(message["id"], kInvalidRequest, "a request needs a method");
    else if (!message.is_object())
      replyError(nullptr, kInvalidRequest, "a message is a JSON object");
    return;
  }
  const std::string method = message["method"];
  const json params = message.value("params", json::object());
  // Notifications never get a reply, even when they fail; a failure is only logged to stderr.
  if (!message.contains("id")) {
    try {
      notification(method, params);
    } catch (const json::exception& e) {
      std::fprintf(stderr, "krandle lsp: %s: malformed parameters (%s)\n", method.c_str(), e.what());
    }
    return;
  }
  const json& id = message["id"];
  // Before initialize, requests are refused, while notifications such as didOpen are still applied
  // above.
  if (!initialized_ && method != "initialize") {
    replyError(id, kServerNotInitialized, "the server has not been initialised");
    return;
  }
  // The std::out_of_range handler serves the throw at the end of request(). Missing keys read with
  // at() throw the JSON library's out_of_range, which derives from json::exception, so they land
  // in the second handler as invalid parameters.
  try {
    reply(id, request(method, params));
  } catch (const std::out_of_range& e) {
    replyError(id, kMethodNotFound, "unknown method " + method);
  } catch (const json::exception& e) {
    replyError(id, kInvalidParams, std::string("malformed parameters: ") + e.what());
  }
}

json Server::request(const std::string& method, const json& params) {
  if (method == "initialize") {
    initialized_ = true;
    json encodings = json::array();
    // UTF-8 is used only when the client offers it; otherwise positions stay in UTF-16, the
    // protocol's default.
    if (params.contains("capabilities"))
      encodings =
          params["capabilities"].value("general", json::object()).value("positionEncodings", json::array());
    std::string encoding = "utf-16";
    for (const json& e : encodings)
      if (e == "utf-8") encoding = "utf-8", encoding_ = Encoding::Utf8;
    // Change kind 2 is incremental sync, which change() applies range by range; the completion
    // triggers '\' and '.' are the contexts that completion() distinguishes.
    return {{"capabilities",
             {{"positionEncoding", encoding},
              {"textDocumentSync", {{"openClose", true}, {"change", 2}, {"save", false}}},
              {"completionProvider", {{"triggerCharacters", {"\\", "."}}, {"resolveProvider", true}}},
              {"hoverProvider", true},
              {"signatureHelpProvider", {{"triggerCharacters", {"(", ",", " "}}}},
              {"definitionProvider", true},
              {"referencesProvider", true},
              {"documentSymbolProvider", true}}},
            {"serverInfo", {{"name", "krandle"}}}};
  }
  if (method == "shutdown") {
    // The flag decides run()'s exit code when the exit notification arrives.
    shutdown_ = true;
    return nullptr;
  }
  if (method == "textDocument/definition")
    return answerAt(params, [](const Cursor& c) { return definition(c); });
  if (method == "textDocument/references") {
    bool withDeclaration = params.value("context", json::object()).value("includeDeclaration", true);
    return answerAt(params, [&](const Cursor& c) { return references(c, withDeclaration); });
  }
  // Resolve works from the item alone and needs no open document.
  if (method == "completionItem/resolve") return resolveCompletion(params);
  if (method == "textDocument/hover") return answerAt(params, [](const Cursor& c) { return hover(c); });
  if (method == "textDocument/completion")
    return answerAt(params, [](const Cursor& c) { return completion(c); });
  if (method == "textDocument/signatureHelp")
    return answerAt(params, [](const Cursor& c) { return signatureHelp(c); });
  if (method == "textDocument/documentSymbol") {
    json at = params;
    // Document symbols carry no position, so a dummy one lets answerAt build a cursor; the answer
    // ignores it.
    at["position"] = {{"line", 0}, {"character", 0}};
    return answerAt(at, [&](const Cursor& c) { return documentSymbols(c.index, c.file, encoding_); });
  }
  throw std::out_of_range(method);
}

template <typename Answer>
json Server::answerAt(const json& params, Answer answer) {
  // Only open documents are answered; an unknown URI gives null.
  const std::string uri = params.at("textDocument").at("uri");
  auto doc = documents_.find(uri);
  if (doc == documents_.end()) return nullptr;
  const int line = params.at("position").at("line");
  const int character = params.at("position").at("character");
  // Compiling here when the program is dirty makes answers follow the latest text even before
  // diagnostics are published.
  Compilation& compilation = compiled(rootOf(uri));
  const ProgramIndex& index = *compilation.index;
  // index.fileOf gives -1 when this compilation lacks the document; the uriOf lambda captures by
  // reference, so the cursor must not outlive this call.
  Cursor cursor{index,
                index.fileOf(doc->second.canonical),
                doc->second.text,
                line,
                byteOf(lineOf(doc->second.text, line), character, encoding_),
                encoding_,
                [&](int file) { return uriOf(index, file); }};
  return answer(cursor);
}

void Server::notification(const std::string& method, const json& params) {
  if (method == "exit") {
    exit_ = true;
  } else if (method == "textDocument/didOpen") {
    open(params);
  } else if (method == "textDocument/didChange") {
    change(params);
  } else if (method == "textDocument/didClose") {
    close(params);
  }
  // Others ("initialized", "$/cancelRequest", settings) need nothing.
}

// The replace handler substitutes invalid UTF-8, which may come from source text, instead of
// letting dump() throw.
void Server::reply(const json& id, const json& result) {
  transport_.write(json{{"jsonrpc", "2.0"}, {"id", id}, {"result", result}}.dump(
      -1, ' ', false, json::error_handler_t::replace));
}

void Server::replyError(const json& id, int code, const std::string& message) {
  transport_.write(
      json{{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}}.dump(
          -1, ' ', false, json::error_handler_t::replace));
}

// Opening a URI again replaces its entry; the canonical path is what matches the document to files
// of an index.
void Server::open(const json& params) {
  const json& item = params.at("textDocument");
  Document doc;
  doc.uri = item.at("uri");
  doc.path = uriToPath(doc.uri);
  doc.canonical = canonicalPath(doc.path);
  doc.text = item.at("text");
  documents_[doc.uri] = doc;
  touched(doc.uri);
}

// Edits for an unknown URI are ignored. Each change applies to the text left by the previous one,
// and a change without a range replaces the whole text.
void Server::change(const json& params) {
  auto doc = documents_.find(params.at("textDocument").at("uri"));
  if (doc == documents_.end()) return;
  std::string& text = doc->second.text;
  for (const json& change : params.at("contentChanges")) {
    if (!change.contains("range")) {
      text = change.at("text");
      continue;
    }
    const json& range = change["range"];
    size_t from = offsetOf(text, range.at("start").at("line"), range.at("start").at("character"), encoding_);
    size_t to = offsetOf(text, range.at("end").at("line"), range.at("end").at("character"), encoding_);
    // A reversed range is swapped, so the length passed to replace() never underflows.
    if (to < from) std::swap(from, to);
    text.replace(from, to - from, change.at("text").get<std::string>());
  }
  touched(doc->first);
}

void Server::close(const json& params) {
  const std::string uri = params.at("textDocument").at("uri");
  if (!documents_.count(uri)) return;
  // The root is found before the erase, because rootOf() returns the URI itself for a document
  // that is not open.
  std::string root = rootOf(uri);
  documents_.erase(uri);
  // A program rooted at the closed document first sends empty lists to every URI it published to,
  // clearing them in the editor.
  if (auto it = compilations_.find(uri); it != compilations_.end()) {
    for (const std::string& published : it->second.published)
      transport_.write(json{{"jsonrpc", "2.0"},
                            {"method", "textDocument/publishDiagnostics"},
                            {"params", {{"uri", published}, {"diagnostics", json::array()}}}}
                           .dump());
    compilations_.erase(it);
  }
  // The file on disk stands in for the closed text again.
  if (root != uri && compilations_.count(root)) compilations_[root].dirty = true;
  // Open documents that no remaining program includes become programs of their own again and are
  // compiled on the next publish.
  for (auto& [other, doc] : documents_)
    if (rootOf(other) == other && !compilations_.count(other)) compilations_[other].dirty = true;
}

// Every program rooted at this document or including its file is marked dirty; when there is none,
// operator[] creates a new program rooted here.
void Server::touched(const std::string& uri) {
  const std::string& canonical = documents_[uri].canonical;
  bool any = false;
  for (auto& [root, compilation] : compilations_)
    if (root == uri || (compilation.index && compilation.index->fileOf(canonical) >= 0)) {
      compilation.dirty = true;
      any = true;
    }
  if (!any) compilations_[uri].dirty = true;
}

// The document's root is the first program in map order, other than its own, whose index includes
// it; failing that, the document is its own root.
std::string Server::rootOf(const std::string& uri) const {
  auto doc = documents_.find(uri);
  if (doc == documents_.end()) return uri;
  for (const auto& [root, compilation] : compilations_)
    if (root != uri && compilation.index && compilation.index->fileOf(doc->second.canonical) >= 0)
      return root;
  return uri;
}

// operator[] creates the entry on first use, and a clean, already built index is reused.
Server::Compilation& Server::compiled(const std::string& root) {
  Compilation& compilation = compilations_[root];
  if (!compilation.dirty && compilation.index) return compilation;
  std::map<std::string, std::string> unsaved;
  // Every open buffer, keyed by canonical path, overrides the file on disk for this build.
  for (const auto& [uri, doc] : documents_) unsaved[doc.canonical] = doc.text;
  auto doc = documents_.find(root);
  compilation.index =
      ProgramIndex::build(doc == documents_.end() ? uriToPath(root) : doc->second.path, unsaved);
  compilation.dirty = false;
  compilation.unpublished = true;
  // An open document that this program includes is no longer a program of its own.
  for (auto it = compilations_.begin(); it != compilations_.end();) {
    auto included = documents_.find(it->first);
    if (it->first != root && included != documents_.end() &&
        compilation.index->fileOf(included->second.canonical) >= 0) {
      for (const std::string& uri : it->second.published)
        if (!compilation.published.count(uri)) compilation.published.insert(uri);  // cleared on publish
      it = compilations_.erase(it);
    } else {
      ++it;
    }
  }
  return compilation;
}

// The client's own URI for an open document is preferred, so locations and diagnostics land on the
// editor's buffer.
std::string Server::uriOf(const ProgramIndex& index, int file) const {
  if (file < 0) return "";
  const std::string& canonical = index.canonicalPaths()[file];
  for (const auto& [uri, doc] : documents_)
    if (doc.canonical == canonical) return uri;
  return pathToUri(canonical);
}

void Server::publish(const std::string& root, Compilation& compilation) {
  const ProgramIndex& index = *compilation.index;
  std::map<std::string, json> byUri;
  // URIs published before and every open document of the program start with empty lists, so fixed
  // problems are cleared.
  for (const std::string& uri : compilation.published) byUri[uri] = json::array();
  for (const auto& [uri, doc] : documents_)
    if (uri == root || index.fileOf(doc.canonical) >= 0) byUri[uri] = json::array();
  for (const basic::Diagnostic& d : index.diagnostics()) {
    // A diagnostic with no file is shown on the root document.
    std::string uri = d.pos.file >= 0 ? uriOf(index, d.pos.file) : root;
    const std::string line = d.pos.file >= 0 ? index.sources().line(d.pos) : "";
    // Columns and lines count from 1; a 0 is clamped to the start of the line and to the first
    // line.
    const size_t start = d.pos.column > 0 ? static_cast<size_t>(d.pos.column - 1) : 0;
    const int line0 = d.pos.line > 0 ? d.pos.line - 1 : 0;
    json range = {
        {"start", {{"line", line0}, {"character", characterOf(line, start, encoding_)}}},
        {"end", {{"line", line0}, {"character", characterOf(line, diagnosticEnd(line, start), encoding_)}}}};
    byUri[uri].push_back(
        {{"range", range}, {"severity", d.error ? 1 : 2}, {"source", "krandle"}, {"message", d.message}});
  }
  compilation.published.clear();
  compilation.unpublished = false;
  for (auto& [uri, diagnostics] : byUri) {
    transport_.write(json{{"jsonrpc", "2.0"},
                          {"method", "textDocument/publishDiagnostics"},
                          {"params", {{"uri", uri}, {"diagnostics", diagnostics}}}}
                         .dump(-1, ' ', false, json::error_handler_t::replace));
    // Only URIs that got diagnostics are remembered, so that the next publish knows which ones to
    // clear.
    if (!diagnostics.empty()) compilation.published.insert(uri);
  }
}

void Server::publishPending() {
  // The roots are collected first, because compiled() may erase entries from compilations_ while
  // they are being visited.
  std::vector<std::string> roots;
  for (auto& [root, compilation] : compilations_)
    if (compilation.dirty || compilation.unpublished || !compilation.index) roots.push_back(root);
  for (const std::string& root : roots) {
    if (!compilations_.count(root)) continue;  // taken into another program meanwhile
    publish(root, compiled(root));
  }
}

}  // namespace lsp
