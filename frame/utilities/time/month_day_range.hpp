#pragma once
#include "engine/reflect/type_description.hpp"
#include "engine/util/date_time.hpp"

namespace game {

/// A yearly calendar window (a season), both ends included; an end before the
/// start crosses the new year.
struct MonthDayRange {
    int StartMonth = 1;
    int StartDay = 1;
    int EndMonth = 12;
    int EndDay = 31;

    bool IsWithinRange(const engine::DateTime& date) const {
        const int v = date.Month() * 100 + date.Day();
        const int s = StartMonth * 100 + StartDay;
        const int e = EndMonth * 100 + EndDay;
        if (e < s) return v >= s || v <= e;
        return s <= v && v <= e;
    }

    static void Describe(engine::TypeBuilder<MonthDayRange>& t) {
        t.Field("StartMonth", &MonthDayRange::StartMonth);
        t.Field("StartDay", &MonthDayRange::StartDay);
        t.Field("EndMonth", &MonthDayRange::EndMonth);
        t.Field("EndDay", &MonthDayRange::EndDay);
    }
};

}  // namespace game
