/*
 * Runs texts through the escaping for messages and compares the results byte for byte. Control
 * characters and bytes that are not valid UTF-8 come out as visible backslash escapes, while valid
 * characters beyond ASCII pass unchanged.
 */
#include <gtest/gtest.h>

#include "engine/core/MessageText.h"

namespace {
TEST(MessageText, ControlCharactersAndBrokenUtf8AreEscapedAndTheRestIsKept) {
    const std::pair<std::string, std::string> cases[] = {
        {"Field 1 / _speed", "Field 1 / _speed"},
        {"two\nlines", "two\\nlines"},
        {"cr\r tab\t", "cr\\r tab\\t"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"bell\x07 del\x7f", "bell\\x07 del\\x7f"},
        {"Gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x8e\xa1",
         "Gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x8e\xa1"},
        // C1 controls: U+009B is a CSI to terminals that take 8-bit controls.
        {"\xc2\x9b"
         "31m",
         "\\xc2\\x9b31m"},
        {"bad \xff\xfe", "bad \\xff\\xfe"},
        {"cut \xe2\x82", "cut \\xe2\\x82"},
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const std::string escaped = engine::EscapeForMessage(text);
        EXPECT_EQ(escaped, expected);
        // The cast matters where char is signed: the kept bytes from 0x80 up would be negative
        // there and count as below 0x20.
        for (char c : escaped) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7f);
    }
}
}  // namespace
