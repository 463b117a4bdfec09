// The language server: open documents, the compilations they belong to, and the protocol's
// requests and notifications. A document that another open document includes is analysed as part
// of that one, so its names resolve as in the real program.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

#include "tools/krandle/lsp_features.h"
#include "tools/krandle/lsp_transport.h"

namespace lsp {

class Server {
 public:
  explicit Server(Transport& transport) : transport_(transport) {}
  // Serves until "exit" or the end of the input; returns the process's exit status.
  int run();

 private:
  struct Document {
    std::string uri, path, canonical, text;
  };
  struct Compilation {
    std::unique_ptr<ProgramIndex> index;
    bool dirty = true;
    bool unpublished = true;          // analysed since its diagnostics were last sent
    std::set<std::string> published;  // URIs that hold its diagnostics
  };

  void handle(const json& message);
  json request(const std::string& method, const json& params);
  void notification(const std::string& method, const json& params);
  void reply(const json& id, const json& result);
  void replyError(const json& id, int code, const std::string& message);

  void open(const json& params);
  void change(const json& params);
  void close(const json& params);
  void touched(const std::string& uri);
  std::string rootOf(const std::string& uri) const;
  Compilation& compiled(const std::string& root);
  void publish(const std::string& root, Compilation& compilation);
  void publishPending();
  std::string uriOf(const ProgramIndex& index, int file) const;
  // The cursor of a request's textDocument and position; false when the document is not open.
  template <typename Answer>
  json answerAt(const json& params, Answer answer);

  Transport& transport_;
  Encoding encoding_ = Encoding::Utf16;
  std::map<std::string, Document> documents_;        // by URI
  std::map<std::string, Compilation> compilations_;  // by the URI of the main document
  bool initialized_ = false;
  bool shutdown_ = false;
  bool exit_ = false;
};

}  // namespace lsp
