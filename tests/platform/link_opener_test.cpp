// The link-opening package: only https: and market: addresses go to the system's opener, anything
// else is refused with a logged error, and without an opener each address is logged.

#include "platform/link_opener.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.hpp"

namespace furrow {
namespace {

TEST(LinkOpener, OnlyHttpsAndTheStoreSchemeAreOpened) {
    struct Case {
        const char* address;
        bool opened;
    };
    const Case cases[] = {
        {"https://play.google.com/store/apps/developer?id=Furrow+Games", true},
        {"market://details?id=com.furrowgames.farming", true},
        {"http://example.com/", false},  // not over https
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"HTTPS://example.com/", false},  // the schemes are written as the configuration writes them
        {"https:", false},
        {"", false},
        {"https://example.com/a b", false},       // a blank would split the address
        {"https://example.com/\n--help", false},  // and so would a line break
        {"-https://example.com/", false},
        {"market:", false},
    };
    log_set_echo(false);
    for (const Case& c : cases) {
        std::vector<std::string> opened;
        LinkOpener links;
        links.set_system([&](const std::string& a) { opened.push_back(a); });
        log_clear();
        EXPECT_EQ(link_allowed(c.address), c.opened) << c.address;
        EXPECT_EQ(links.open(c.address), c.opened) << c.address;
        EXPECT_EQ(opened.size(), c.opened ? 1u : 0u) << c.address;
        if (c.opened) {
            EXPECT_EQ(opened.front(), c.address);
        } else {
            EXPECT_TRUE(log_contains("refused to open link")) << c.address;
        }
    }
}

TEST(LinkOpener, WithoutTheSystemsOpenerAnAddressIsLogged) {
    log_set_echo(false);
    log_clear();
    LinkOpener links;
    EXPECT_TRUE(links.open("https://twitter.com/"));
    EXPECT_TRUE(log_contains("open link: https://twitter.com/"));
    log_clear();
    EXPECT_FALSE(links.open("ftp://x\x1b[2J"));
    EXPECT_FALSE(log_contains("\x1b")) << "a refused address is logged without its control characters";
}

}  // namespace
}  // namespace furrow
