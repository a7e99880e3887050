// The reminder's time as NUVELO.INI keeps it and the dialog gives it.

#include "calendar/time_of_day.h"

#include <gtest/gtest.h>

#include "text/text.h"

namespace nuvelo {
namespace {

// One text and the time it must parse to; an empty optional means the text must be refused. The
// name ends up in the test's name, so it has to be unique in the table and made of letters and
// digits.
struct TimeCase {
  const char* name;
  std::u32string text;
  std::optional<TimeOfDay> time;
};

const TimeCase kTimeCases[] = {
    {"Evening", U"21:30", TimeOfDay{21, 30}},
    {"Midnight", U"00:00", TimeOfDay{0, 0}},
    {"LastMinute", U"23:59", TimeOfDay{23, 59}},
    {"OneDigitHour", U"7:05", TimeOfDay{7, 5}},
    {"BlanksAround", U" 07:05　", TimeOfDay{7, 5}},
    {"Empty", U"", std::nullopt},
    {"HourTooBig", U"24:00", std::nullopt},
    {"MinuteTooBig", U"12:60", std::nullopt},
    {"OneDigitMinute", U"12:5", std::nullopt},
    {"NoColon", U"2130", std::nullopt},
    {"ThreeDigitHour", U"021:30", std::nullopt},
    {"FullWidthDigits", U"２１:３０", std::nullopt},
    {"Sign", U"-1:00", std::nullopt},
    {"Seconds", U"21:30:00", std::nullopt},
};

class TimeOfDayParse : public ::testing::TestWithParam<TimeCase> {};

// Comparing the two optionals checks acceptance and refusal at once: "7:05" must give {7, 5},
// while "12:5" must give nothing, since the hour may drop its leading zero but the minute may not.
TEST_P(TimeOfDayParse, OnlyATimeOfTheDay) { EXPECT_EQ(TimeOfDay::parse(GetParam().text), GetParam().time); }

INSTANTIATE_TEST_SUITE_P(Texts, TimeOfDayParse, ::testing::ValuesIn(kTimeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TimeOfDayText, TwoDigitsEachAndOrder) {
  EXPECT_EQ(toUtf8((TimeOfDay{7, 5}).text()), "07:05");
  EXPECT_EQ((TimeOfDay{21, 0}).minutesOfDay(), 1260);
  // The hour has to be compared before the minute, or 59 would outweigh 0 here.
  EXPECT_LT((TimeOfDay{20, 59}), (TimeOfDay{21, 0}));
}

}  // namespace
}  // namespace nuvelo
