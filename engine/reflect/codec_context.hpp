#pragma once
// State carried through one read or write of described data: where it comes
// from (for error lines), the path of the value being handled, and a hook for
// codecs defined by higher layers (object and component references).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Derive from this to hand data to your own FieldCodec specialisations while
/// reading (find it again with dynamic_cast<YourExtension*>(ctx.extension)).
class ReadExtension {
public:
    virtual ~ReadExtension() = default;
};

/// The writing counterpart of ReadExtension.
class WriteExtension {
public:
    virtual ~WriteExtension() = default;
};

/// Shared part of ReadContext and WriteContext.
class CodecContext {
public:
    /// Restores the field path when it leaves scope.
    class [[nodiscard]] PathScope {
    public:
        explicit PathScope(CodecContext& ctx) : _ctx(ctx) {}
        ~PathScope() { _ctx._path.pop_back(); }
        PathScope(const PathScope&) = delete;
        PathScope& operator=(const PathScope&) = delete;

    private:
        CodecContext& _ctx;
    };

    CodecContext(std::string_view file, std::string_view object) : file(file), object(object) {}

    /// Where the data comes from (file name, store key); may be empty.
    std::string_view file;
    /// The object or record being handled (for scene data, the game object); may be empty.
    std::string_view object;

    /// Appends a member name to the field path. The text must outlive the scope.
    PathScope EnterMember(std::string_view name) {
        _path.push_back({name, 0});
        return PathScope(*this);
    }
    PathScope EnterIndex(std::size_t index) {
        _path.push_back({{}, index + 1});
        return PathScope(*this);
    }
    /// "slots[2].price"; empty at the top level.
    std::string FieldPath() const;

    /// Logs one error naming file, object and field path, and counts it.
    void Error(std::string_view message);
    void Warning(std::string_view message);
    int ErrorCount() const { return _errorCount; }
    int WarningCount() const { return _warningCount; }

private:
    struct Segment {
        std::string_view name;
        std::size_t indexPlusOne;  // 0: a member name
    };
    std::string Describe(std::string_view message) const;
    std::vector<Segment> _path;
    int _errorCount = 0;
    int _warningCount = 0;
};

class ReadContext : public CodecContext {
public:
    explicit ReadContext(std::string_view file = {}, std::string_view object = {},
                         ReadExtension* extension = nullptr)
        : CodecContext(file, object), extension(extension) {}
    /// Not owned; null when the reader needs nothing beyond the built-in codecs.
    ReadExtension* extension;
};

class WriteContext : public CodecContext {
public:
    explicit WriteContext(std::string_view file = {}, std::string_view object = {},
                          WriteExtension* extension = nullptr)
        : CodecContext(file, object), extension(extension) {}
    /// Not owned; may be null.
    WriteExtension* extension;
};

}  // namespace engine
