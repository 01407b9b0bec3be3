#pragma once
// Fills a message template with its arguments. The templates of the texts
// the user sees keep the words in one piece and mark each value with its
// number, so a text reads the same in its header as on the screen:
//     "( Программа № %1   Такт №%2 ) - Укажите вид такта"
// Plain C++, no Qt, so that every layer can use it.

#include <initializer_list>
#include <string>
#include <string_view>

namespace zenod {

// Replaces each %N (N = 1..99) that names one of `args` by that argument;
// arguments may be used in any order and more than once. Two digits are read
// as one number when an argument of that number exists ("%10" is the tenth
// argument when there are ten), otherwise the first digit alone counts ("%10"
// is the first argument followed by "0" when there are fewer than ten). A %
// that names no argument stays as it is. The result is built in one pass, so
// an argument that itself holds "%1" is copied unchanged.
std::string formatText(std::string_view templ, std::initializer_list<std::string_view> args);

}  // namespace zenod
