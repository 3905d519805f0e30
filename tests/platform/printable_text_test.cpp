// Text from outside on its way into a message: UTF-8 checked, stray bytes and controls escaped.

#include "platform/printable_text.hpp"

#include <gtest/gtest.h>

namespace furrow {
namespace {

TEST(PrintableText, WellFormedUtf8IsTextAndEverythingElseIsNot) {
    struct Case {
        std::string text;
        bool utf8;
    };
    const Case cases[] = {
        {"", true},
        {"plain ascii", true},
        {"Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac \xf0\x9f\x9a\x9c", true},  // two, three and four bytes
        {std::string("nul\0inside", 10), true},
        {"\xff", false},
        {"\xc3", false},                  // cut short
        {"\xc0\xaf", false},              // overlong '/'
        {"\xe0\x80\xaf", false},          // overlong, three bytes
        {"\xed\xa0\x80", false},          // a surrogate
        {"\xf4\x90\x80\x80", false},      // past U+10FFFF
        {"\x80 lone continuation", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_utf8(c.text), c.utf8) << printable(c.text);
}

TEST(PrintableText, ControlsAndStrayBytesBecomeEscapes) {
    struct Case {
        std::string text, shown;
    };
    const Case cases[] = {
        {"Canvas/Play", "Canvas/Play"},
        {"Gr\xc3\xbc\xc3\x9f" "e", "Gr\xc3\xbc\xc3\x9f" "e"},
        {"two\nlines", "two\\x0alines"},
        {"\x1b[2Jclear", "\\x1b[2Jclear"},
        {"bad \xff\xfe bytes", "bad \\xff\\xfe bytes"},
        {"cut \xe2\x82", "cut \\xe2\\x82"},
        {"del\x7f", "del\\x7f"},
    };
    for (const Case& c : cases) EXPECT_EQ(printable(c.text), c.shown);
}

}  // namespace
}  // namespace furrow
