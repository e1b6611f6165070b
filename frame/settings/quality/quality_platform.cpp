/*
 * Answers the platform questions from a replaceable device if one is set, otherwise from
 * PlatformDetector.
 */
#include "frame/settings/quality/quality_platform.hpp"

#include "engine/base/statics.hpp"
#include "monetization/platform/platform_detector.hpp"

namespace game {
namespace {

engine::ResettableStatic<std::optional<QualityPlatform::Device>> gOverride;

}  // namespace

bool QualityPlatform::IsMobile() { return *gOverride ? (*gOverride)->mobile : PlatformDetector::IsMobile(); }

bool QualityPlatform::IsIOSMobile() { return *gOverride ? (*gOverride)->ios : PlatformDetector::IsIOSMobile(); }

// Keeping the previous override lets overrides nest, provided they end in reverse order of
// creation.
QualityPlatform::Override::Override(Device device) : _previous(*gOverride) { *gOverride = device; }

QualityPlatform::Override::~Override() { *gOverride = _previous; }

}  // namespace game
