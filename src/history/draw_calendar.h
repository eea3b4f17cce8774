// Draw index -> calendar date by the lottery's schedule, and the date labels the screens print.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tessaril {

struct DrawDate {
  std::string weekday;  // "Saturday" or "Wednesday"
  int month = 0;        // 1..12
  int day = 0;          // 1..31
  int year = 0;
  friend bool operator==(const DrawDate&, const DrawDate&) = default;
};

inline constexpr std::array<std::string_view, 7> DayNames{
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
inline constexpr std::array<std::string_view, 13> MonthNames{
    "",     "January", "February",  "March",   "April",    "May",     "June",
    "July", "August",  "September", "October", "November", "December"};
inline constexpr std::array<int, 13> MonthLengths{0,  31, 28, 31, 30, 31, 30,
                                                  31, 31, 30, 31, 30, 31};

// Valid for every draw index below DrawIndexLimit().
DrawDate DateOfDraw(int drawIndex);
// The first draw index whose date falls on or after March 1, 2100, where the schedule's leap rule
// (every fourth year) stops matching the calendar.
int DrawIndexLimit();
int FirstWeekdayOfMonth(int month, int year);  // 1 = Sunday .. 7 = Saturday
int FebruaryLengthForGrid(int year);
std::string DayText(int day);  // two characters, " 2" or "26"
std::string DateLabel(const DrawDate& date, std::string_view gap = " ");
std::string SpanLabel(const DrawDate& date, int drawIndex);
std::string CentrePad(std::string text, int width);

}  // namespace tessaril
