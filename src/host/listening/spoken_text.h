#pragma once
#include <map>
#include <string>
#include <string_view>

namespace hoofbeat {

// The text without its trailing blanks; without its blanks at either end.
std::string trimmedRight(std::string text);
std::string trimmed(std::string text);

// Borders and underlines: rows of rule characters say nothing to a listener.
bool isRule(std::string_view text);

// A row or a question as a speech synthesizer should read it: the screen's
// symbols in words ("3 dollars 51", "y or n", "w for win", "seven eighths of
// a mile", "December 25, 2026", "11 to 4"), drawn lines and borders left out.
std::string spokenText(const std::string& line);

// What each key of a choice question means, from the question and the rows
// of its screen ("(p)rint" makes p "print"; "(y/n)" makes y "yes").
std::map<char, std::string> choiceMeanings(std::string_view question, std::string_view screenRows);

}  // namespace hoofbeat
