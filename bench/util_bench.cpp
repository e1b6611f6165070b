// Costs of the util helpers that sit on UI refresh and save paths.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/util/date_time.hpp"
#include "engine/util/guid.hpp"
#include "engine/util/md5.hpp"
#include "engine/util/number_format.hpp"
#include "engine/util/random.hpp"
#include "engine/util/text.hpp"

namespace {

// The value moves by 0.01 after each pass, so successive calls format different digits: 1234.5678,
// then 1234.5778. The result goes to DoNotOptimize, as in the other loops here, because the
// compiler could otherwise drop a call whose result is unused.
void BM_FormatFixed(benchmark::State& state) {
    double v = 1234.5678;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::FormatFixed(v, 2));
        v += 0.01;
    }
}
BENCHMARK(BM_FormatFixed);

// Steps by a whole unit, so the integer digits change from call to call (1234567.891, then
// 1234568.891) while the fraction stays about the same.
void BM_FormatNumber(benchmark::State& state) {
    double v = 1234567.891;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::FormatNumber(v, 2));
        v += 1.0;
    }
}
BENCHMARK(BM_FormatNumber);

// One literal puts surrounding spaces, a sign, a fraction and an exponent through the parser; its
// value is -123.45678.
void BM_ParseDouble(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(engine::ParseDouble(" -12345.678e-2 "));
}
BENCHMARK(BM_ParseDouble);

void BM_ParseInt(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(engine::ParseInt("  -1234567 "));
}
BENCHMARK(BM_ParseInt);

void BM_DateTimeToStringRoundTripUtc(benchmark::State& state) {
    // Built once outside the loop, so only ToString is timed. The added ticks give the time a part
    // finer than the constructor's whole seconds, and SpecifyKind then marks the result as UTC.
    const engine::DateTime t = engine::DateTime::SpecifyKind(engine::DateTime(2026, 12, 26, 4, 15, 0).AddTicks(1234567),
                                                             engine::DateTimeKind::Utc);
    for (auto _ : state) benchmark::DoNotOptimize(t.ToString("o"));
}
BENCHMARK(BM_DateTimeToStringRoundTripUtc);

// The same date and format as the UTC case, but with the Local kind and no added ticks, so a gap
// between the two timings comes from those two differences.
void BM_DateTimeToStringLocal(benchmark::State& state) {
    const engine::DateTime t = engine::DateTime(2026, 12, 26, 4, 15, 0, 0, engine::DateTimeKind::Local);
    for (auto _ : state) benchmark::DoNotOptimize(t.ToString("o"));
}
BENCHMARK(BM_DateTimeToStringLocal);

void BM_DateTimeParseExactRoundTrip(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::DateTime::ParseExact("2026-12-26T04:15:00.1234567Z", "o",
                                                              engine::DateTimeStyles::RoundtripKind));
    }
}
BENCHMARK(BM_DateTimeParseExactRoundTrip);

// The text can only be read month first, as 26 is no month, and PM makes the hour 16.
void BM_DateTimeParseLenientUs(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(engine::DateTime::Parse("12/26/2026 4:15:00 PM"));
}
BENCHMARK(BM_DateTimeParseLenientUs);

void BM_DateTimeFields(benchmark::State& state) {
    engine::DateTime t(2026, 12, 26, 4, 15, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.Year() + t.Month() + t.Day() + t.Hour());
        // Moves the time on by seven hours, so the fields differ on each pass: 4:15, 11:15, 18:15,
        // then 1:15 the next day. The remainder keeps the ticks below kMaxTicks however many
        // iterations run. This arithmetic and the constructor are timed along with the field
        // reads.
        t = engine::DateTime((t.Ticks() + engine::TimeSpan::kTicksPerHour * 7) % engine::DateTime::kMaxTicks);
    }
}
BENCHMARK(BM_DateTimeFields);

void BM_NewGuid(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(engine::NewGuid());
}
BENCHMARK(BM_NewGuid);

void BM_Md5(benchmark::State& state) {
    const std::string data(static_cast<size_t>(state.range(0)), 'x');
    for (auto _ : state) benchmark::DoNotOptimize(engine::Md5Hex(data));
    // Iterations times input size gives a bytes-per-second rate, which makes the 64-byte and
    // 65,536-byte runs comparable: the short one shows the fixed cost per call, the long one the
    // cost per byte.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Md5)->Arg(64)->Arg(64 * 1024);

// Each Cyrillic letter takes two bytes in UTF-8, so this text exercises the path beyond ASCII;
// BM_ToLowerAscii is its single-byte counterpart.
void BM_ToLowerCyrillic(benchmark::State& state) {
    const std::string text = "ЗАПЧАСТИ ДЛЯ ДВИГАТЕЛЯ И КОРОБКИ ПЕРЕДАЧ";
    for (auto _ : state) benchmark::DoNotOptimize(engine::ToLower(text));
}
BENCHMARK(BM_ToLowerCyrillic);

void BM_ToLowerAscii(benchmark::State& state) {
    const std::string text = "ENGINE PARTS AND GEARBOX SPARES";
    for (auto _ : state) benchmark::DoNotOptimize(engine::ToLower(text));
}
BENCHMARK(BM_ToLowerAscii);

void BM_EqualsIgnoreCase(benchmark::State& state) {
    for (auto _ : state) {
        // The strings differ in case in both scripts but are otherwise equal, so no early mismatch
        // can end the comparison.
        benchmark::DoNotOptimize(engine::EqualsIgnoreCase("Коленвал V8", "коленВАЛ v8"));
    }
}
BENCHMARK(BM_EqualsIgnoreCase);

void BM_RandomRangeInt(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(engine::Random::Range(0, 1000));
}
BENCHMARK(BM_RandomRangeInt);

void BM_RandomInsideUnitSphere(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(engine::Random::InsideUnitSphere());
}
BENCHMARK(BM_RandomInsideUnitSphere);

}  // namespace
