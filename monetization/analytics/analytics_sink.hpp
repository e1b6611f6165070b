#pragma once
// The seam to an analytics SDK: activated once with the application key,
// then handed every processed event.
#include <filesystem>
#include <string>

namespace game {

struct AnalyticsConfig {
    /// Secret: never logged, never written anywhere.
    std::string applicationKey;
    bool firstActivationCountsAsUpdate = false;
};

struct AnalyticsRecord {
    std::string eventName;
    std::string eventParams;
    /// Real seconds since start-up when the event was processed.
    double time = 0;
};

class IAnalyticsSink {
public:
    virtual ~IAnalyticsSink() = default;
    /// Keeps no copy of the key.
    virtual bool Activate(const AnalyticsConfig& config) = 0;
    virtual bool IsActive() const = 0;
    virtual void Report(const AnalyticsRecord& record) = 0;
};

/// The local stand-in: appends one JSON object per event and line to a file
/// (the world's data folder, "analytics.jsonl"), one whole write per line.
class LocalAnalyticsSink final : public IAnalyticsSink {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    /// Longer names and parameter texts are cut (logged), so one event stays one short line.
    static constexpr size_t kMaxNameBytes = 128;
    static constexpr size_t kMaxParamsBytes = 1024;

    explicit LocalAnalyticsSink(std::filesystem::path file);

    bool Activate(const AnalyticsConfig& config) override;
    bool IsActive() const override { return _active; }
    void Report(const AnalyticsRecord& record) override;
    const std::filesystem::path& File() const { return _file; }

private:
    std::filesystem::path _file;
    bool _active = false;
    bool _writeFailed = false;  // logged once until a write succeeds again
};

}  // namespace game
