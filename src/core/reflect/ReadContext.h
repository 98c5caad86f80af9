#pragma once

// Where a reader is in a JSON document and what went wrong there. Every fault names the source
// (a file name), the JSON path and what was expected; reading goes on so that one pass reports
// every fault.

#include <cstddef>
#include <limits>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/object/TypeInfo.h"

namespace sizeway {

struct ReferenceRequest;
struct BindingRequest;

/// Collects references for the scene loader; absent when plain records are read. The requests
/// are core/reflect/SceneRequests.h.
class ReferenceResolver {
  public:
    virtual ~ReferenceResolver() = default;
    virtual void Request(ReferenceRequest request) = 0;
    virtual void Request(BindingRequest request) = 0;
};

class ReadContext {
  public:
    explicit ReadContext(std::string source = {}) : source_(std::move(source)) {}

    void Push(std::string_view key);
    void Push(std::size_t index);
    void Pop() {
        path_.resize(marks_.back());
        marks_.pop_back();
    }
    /// The JSON pointer of the current place ("/objects/2/components/0").
    std::string Path() const;
    /// "source: /path" for messages (just "source" at the top of the document).
    std::string Where() const;
    /// Appends Where() to `out`.
    void AppendWhere(std::string& out) const;
    /// Records a fault at the current place.
    void Error(std::string_view message);
    /// Records a fault that names its own place.
    void ErrorAt(std::string_view where, std::string_view message);

    const std::vector<std::string>& Errors() const { return errors_; }
    bool Ok() const { return errors_.empty(); }
    const std::string& Source() const { return source_; }

    ReferenceResolver* resolver = nullptr;
    /// The largest magnitude a float read here may have; unbounded (a float's whole range) unless
    /// the reader bounds it (a scene does: kMaxSceneFloat).
    double maxFloat = std::numeric_limits<double>::infinity();

  private:
    std::string source_;
    // The JSON pointer of the current place ("/objects/2"), and where each of its parts begins.
    std::string path_;
    std::vector<std::size_t> marks_;
    std::vector<std::string> errors_;
};

/// Pushes a path element for the lifetime of the scope.
class PathScope {
  public:
    PathScope(ReadContext& context, std::string_view key) : context_(context) {
        context_.Push(key);
    }
    PathScope(ReadContext& context, std::size_t index) : context_(context) { context_.Push(index); }
    ~PathScope() { context_.Pop(); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

  private:
    ReadContext& context_;
};

/// Short description of a JSON value's type for messages ("a string", "an object").
std::string DescribeJson(const nlohmann::json& value);

}  // namespace sizeway
