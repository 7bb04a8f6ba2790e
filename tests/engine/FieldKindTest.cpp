// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "Digits.h"
#include "FieldKind.h"
#include "ParsedField.h"
#include "Utf8.h"

namespace tally {
namespace {

// Checks the kinds of text a field's format can ask for, from the format's parse to the bytes
// written. parseFieldKind turns a format into a FieldKind with the help of a KindArena, or gives
// null for a format it refuses; the kind then writes the text of a value and bounds its size.
// Tables hold number formats to Python's results and list the refusals, while separate tests cover
// how lists find their items, when an arena keeps a text in place, the examples in the documents,
// and the split of a field into name and format.
struct FormatCase {
    const char* name;
    std::string_view format;
    std::int32_t value;
    std::string expected;  // what Python's format(value, format) gives
};

class Format : public testing::TestWithParam<FormatCase> {};

// Each text is written into exactly the bound of its value, so a sanitizer build catches a bound
// that is too small.
TEST_P(Format, WritesWhatPythonWrites) {
    KindArena arena;
    const FieldKind* const kind = parseFormat({GetParam().format}, arena).kind;
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->text(GetParam().value), GetParam().expected);
    EXPECT_EQ(kind->sizeBound(ValueRange::of(GetParam().value)), GetParam().expected.size());
}

// Sign and prefix count towards the width, and zeros go after them: #08x of -255 is -0x000ff. An
// explicit alignment turns the 0 into a plain fill, so >05 of -7 is 000-7, and an explicit fill
// beats it, as in *<05. A character followed by an alignment is a fill even if it is an alignment
// itself: <<3 gives 7<<. INT32_MIN is here for each base because its magnitude, 2147483648, does
// not fit a signed 32-bit integer.
INSTANTIATE_TEST_SUITE_P(
    Specs, Format,
    testing::Values(
        FormatCase{"Empty", "", 7, "7"}, FormatCase{"ZeroPadded", "03", 7, "007"},
        FormatCase{"NegativeZeroPadded", "03", -7, "-07"},
        FormatCase{"NegativePlusWidth", "+05", -7, "-0007"}, FormatCase{"PlusSign", "+", 7, "+7"},
        FormatCase{"SpaceSign", " ", 7, " 7"},
        FormatCase{"SpaceSignNegativeZero", " 05", -7, "-0007"},
        FormatCase{"RightAligned", ">4", 7, "   7"}, FormatCase{"LeftAligned", "<4", 7, "7   "},
        FormatCase{"FillRight", "*>4", 7, "***7"}, FormatCase{"LeftZeroFlag", "<05", 7, "70000"},
        FormatCase{"FillWinsOverZero", "*<05", 7, "7****"},
        FormatCase{"RightZeroFlagNegative", ">05", -7, "000-7"},
        FormatCase{"FillIsAlign", "<<3", 7, "7<<"}, FormatCase{"Utf8FillRight", "€>4", 7, "€€€7"},
        FormatCase{"Utf8FillLeftNegative", "€<5", -7, "-7€€€"}, FormatCase{"Hex", "x", 255, "ff"},
        FormatCase{"HexAlternateZero", "#06x", 7, "0x0007"}, FormatCase{"HexUpper", "X", 255, "FF"},
        FormatCase{"HexUpperAlternate", "#X", INT32_MAX, "0X7FFFFFFF"},
        FormatCase{"HexNegativeAlternateZero", "#08x", -255, "-0x000ff"},
        FormatCase{"HexFilled", "*>#8x", 255, "****0xff"}, FormatCase{"Binary", "b", 7, "111"},
        FormatCase{"BinaryAlternateZero", "#b", 0, "0b0"},
        FormatCase{"BinaryMin", "#b", INT32_MIN, "-0b10000000000000000000000000000000"},
        FormatCase{"BinaryMax", "b", INT32_MAX, "1111111111111111111111111111111"},
        FormatCase{"Octal", "o", 8, "10"}, FormatCase{"OctalAlternate", "#o", 7, "0o7"},
        FormatCase{"OctalAlternateNegativeZero", "#06o", -7, "-0o007"},
        FormatCase{"OctalMin", "o", INT32_MIN, "-20000000000"},
        FormatCase{"DecimalMax", "d", INT32_MAX, "2147483647"},
        FormatCase{"DecimalMin", "d", INT32_MIN, "-2147483648"},
        FormatCase{"DecimalAlternate", "#d", 7, "7"},
        FormatCase{"HexMin", "#x", INT32_MIN, "-0x80000000"},
        FormatCase{"OnlyZeroFlag", "0", 7, "7"}, FormatCase{"WidthZero", "00", 7, "7"},
        FormatCase{"WidestWidth", "9999", 1, std::string(9998, ' ') + "1"},
        FormatCase{"NarrowerThanValue", "2", INT32_MIN, "-2147483648"}),
    [](const auto& info) { return std::string(info.param.name); });

// A decimal field zero padded to its width writes the digits alone where the value fits it: at
// every width, either side of each power of ten, as printf's zero padding does. A width past
// the 19 digits of a 64-bit number, a negative value and one wider than the width take the
// general writer.
TEST(ZeroPadded, WritesWhatPrintfWritesAtEveryWidth) {
    std::vector<std::int32_t> values = {0, 1, -1, INT32_MAX, INT32_MIN};
    for (std::int64_t power = 1; power <= INT32_MAX; power *= 10) {
        for (const std::int64_t near : {power - 1, power, power + 1}) {
            values.push_back(static_cast<std::int32_t>(near));
            values.push_back(static_cast<std::int32_t>(-near));
        }
    }
    for (int width = 1; width <= 24; ++width) {
        for (const char* type : {"", "d"}) {
            KindArena arena;
            // Appended: a literal added to a temporary string makes GCC 12 warn of an overlap
            // that cannot happen (-Wrestrict).
            std::string format = "0";
            format.append(std::to_string(width)).append(type);
            const FieldKind* const kind = parseFormat({format}, arena).kind;
            ASSERT_NE(kind, nullptr) << format;
            for (const std::int32_t value : values) {
                char expected[64];
                std::snprintf(expected, sizeof expected, "%0*d", width, value);
                EXPECT_EQ(kind->text(value), expected) << format << " " << value;
            }
        }
    }
}

// Every count of digits a 64-bit number has, either side of each power of ten below it, and
// the largest, as printf writes them: the word at a time, the two stores that overlap, and the
// digits of a pair.
TEST(FixedDigits, AreThePrintfDigitsOfEveryCount) {
    for (std::size_t count = 1; count < kPowersOfTen.size(); ++count) {
        const std::uint64_t below = kPowersOfTen[count];
        std::vector<std::uint64_t> values = {0, below - 1, below / 2,
                                             12345678901234567890u % below};
        for (std::size_t power = 0; power < count; ++power) {
            values.push_back(kPowersOfTen[power]);
            values.push_back(kPowersOfTen[power] - 1);
            values.push_back(kPowersOfTen[power] + 1);
        }
        for (const std::uint64_t value : values) {
            char written[32];
            std::memset(written, '#', sizeof written);
            char* const end = written + 24;
            const char* const start = fixedDigitsBefore(end, value, count);
            char expected[32];
            std::snprintf(expected, sizeof expected, "%0*llu", static_cast<int>(count),
                          static_cast<unsigned long long>(value));
            EXPECT_EQ(std::string_view(start, static_cast<std::size_t>(end - start)), expected)
                << count << " " << value;
            EXPECT_EQ(start[-1], '#') << "a byte before the digits was written";
        }
    }
}

// A kind's bound and widest over a few values are what its writer gives, walked value by value:
// the defaults' ends and value nearest 0, and each kind's own measures. A bound past the walk
// is allowed where a kind says why (a date's long pattern is measured once, not per value).
TEST(KindMeasures, AreTheWritersOverEveryValue) {
    struct Case {
        std::string_view field;
        bool exact;  // the bound is the widest text itself
    };
    const Case cases[] = {
        {"0:03", true},
        {"0:€<5", true},
        {"0:#x", true},
        {"0:+", true},
        {"0:€>4A", true},
        {"0*0.25:€<6", true},
        {"0:[a,bbb,€€]", true},
        {"0:€<6[a,bbb,,c]", true},
        {"0:R", true},
        {"0:€>9r", true},
        {"0:@2024-01-31 %A %B", false},
        {"0:€<30@2024-01-31m %a %B %d", false},
    };
    const ValueRange ranges[] = {{-30, 30}, {5, 12}, {-12, -3}, {0, 0}, {3990, 4010}, {7, 7}};
    for (const Case& known : cases) {
        for (const ValueRange& values : ranges) {
            KindArena arena;
            const ParsedField parsed =
                parseField(known.field, arena, [](std::string_view) { return ValueRange{}; });
            ASSERT_NE(parsed.kind, nullptr) << known.field;
            const ValueRange reach = parsed.reachOf(values);
            std::size_t mostBytes = 0;
            std::size_t mostChars = 0;
            for (std::int64_t value = reach.low; value <= reach.high; ++value) {
                const std::string text = parsed.kind->text(value);
                mostBytes = std::max(mostBytes, text.size());
                mostChars = std::max(mostChars, characterCount(text));
            }
            const std::size_t bound = parsed.kind->sizeBound(reach);
            EXPECT_GE(bound, mostBytes) << known.field << " over " << values.low;
            if (known.exact || mostBytes == 0) {
                EXPECT_EQ(bound, mostBytes) << known.field << " over " << values.low;
            }
            if (parsed.kind->head().width == 0) {
                EXPECT_EQ(parsed.kind->widestChars(reach), mostChars)
                    << known.field << " over " << values.low;
            }
        }
    }
}

struct InvalidCase {
    const char* name;
    std::string_view format;
};

class InvalidFormat : public testing::TestWithParam<InvalidCase> {};

TEST_P(InvalidFormat, IsRefused) {
    KindArena arena;
    EXPECT_EQ(parseFormat({GetParam().format}, arena).kind, nullptr);
}

// Python takes some of these for an integer, such as ^5, =5 and the comma; this grammar is
// narrower. A width has at most four digits, so 9999 passes above and 12345 fails here. In x5 and
// 5+ each part is valid but the order is not.
INSTANTIATE_TEST_SUITE_P(
    Specs, InvalidFormat,
    testing::Values(InvalidCase{"UnknownType", "3z"}, InvalidCase{"CentreAlign", "^5"},
                    InvalidCase{"EqualsAlign", "=5"}, InvalidCase{"FiveDigitWidth", "12345"},
                    InvalidCase{"Precision", ".2"}, InvalidCase{"Grouping", ","},
                    InvalidCase{"TwoTypes", "xx"}, InvalidCase{"TypeFirst", "x5"},
                    InvalidCase{"SignAfterWidth", "5+"}, InvalidCase{"CharType", "c"},
                    InvalidCase{"LoneFill", "*"}, InvalidCase{"FillWithoutAlign", "*5"}),
    [](const auto& info) { return std::string(info.param.name); });

// A list picks item value mod (number of items), rounded down, for every value a computed field
// can give: held to the plain rule on random values about 0 and the 32-bit edges.
TEST(ListKind, PicksTheItemOfTheValueModTheCount) {
    std::mt19937_64 random(20261216);
    KindArena arena;
    for (std::int64_t count = 1; count <= 40; ++count) {
        std::string format = "[";
        for (std::int64_t item = 0; item < count; ++item) {
            format += item > 0 ? "," : "";
            format += std::to_string(item);
        }
        const FieldKind* const kind = parseFormat({format + "]"}, arena).kind;
        ASSERT_NE(kind, nullptr);
        const std::int64_t edges[] = {0, INT32_MAX, UINT32_MAX, INT64_MAX - 100, INT64_MIN + 100};
        for (int round = 0; round < 2000; ++round) {
            const std::int64_t near = static_cast<std::int64_t>(random() % 200) - 100;
            const std::int64_t value = edges[random() % std::size(edges)] + near;
            const std::int64_t index = (value % count + count) % count;
            ASSERT_EQ(kind->text(value), std::to_string(index)) << count << " items, " << value;
        }
    }
}

// Items are found by 16-bit steps from an anchor every few items: long items, one past 16 bits
// among them, must make the blocks smaller, not wrap.
TEST(ListKind, FindsItemsOfAnyLength) {
    const std::size_t lengths[] = {0, 1, 5000, 4096, 70000, 3, 65535, 65536, 2, 0};
    KindArena arena;
    for (std::size_t shift = 0; shift < std::size(lengths); ++shift) {
        std::vector<std::string> items;
        std::string format = "[";
        for (std::size_t n = 0; n < 40; ++n) {
            const std::size_t length = lengths[(n + shift) % std::size(lengths)];
            items.push_back(std::string(length, static_cast<char>('a' + n % 26)));
            format += n > 0 ? "," : "";
            format += items.back();
        }
        const FieldKind* const kind = parseFormat({format + "]"}, arena).kind;
        ASSERT_NE(kind, nullptr);
        for (std::size_t n = 0; n < items.size(); ++n) {
            ASSERT_EQ(kind->text(static_cast<std::int64_t>(n)), items[n]) << shift << ", " << n;
        }
    }
}

// A run lends its template to its kinds: a text in it is kept where it stands while the padding a
// copy may read past its end follows it there, and copied where it does not.
TEST(KindArena, KeepsWhatItsLenderHoldsWithTheRoomAfterIt) {
    // Exactly kCopyPadding bytes follow the first 24, which makes 24 the last end at which a text
    // still has its full padding behind it.
    const std::string lender(24 + kCopyPadding, 'x');
    const std::string elsewhere(8, 'y');
    struct Case {
        std::string_view text;
        bool lent;
    };
    const std::string_view whole = lender;
    KindArena arena(lender);
    // A text that ends at 24 stays, even an empty one at 10; one that ends at 25 is a byte short
    // of padding, and one that runs to the lender's end has none, so both are copied.
    for (const auto& [text, lent] :
         {Case{whole.substr(0, 24), true}, Case{whole.substr(10, 0), true},
          Case{whole.substr(0, 25), false}, Case{whole.substr(30), false},
          Case{elsewhere, false}}) {
        const std::string_view kept = arena.keep(text);
        EXPECT_EQ(kept, text);
        // The contents are equal either way, so only the address tells a kept text from a copy.
        EXPECT_EQ(kept.data() == text.data(), lent) << text.data() - lender.data();
    }
}

// Each kind's row names an example field of its own grammar, which the manual pages (with roff's
// escapes) and the README show too.
TEST(KindRows, ExamplesAreTheirKindsAndInEveryDocument) {
#ifndef TALLYLOOM_SOURCE_DIR
    GTEST_SKIP() << "the documents are checked where the source tree can be read";
#else
    const auto read = [](const char* path) {
        std::ifstream file(std::string(TALLYLOOM_SOURCE_DIR) + "/" + path);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    const std::string readme = read("README.md");
    const std::string pages[] = {read("cli/tallyloom-cli.1"), read("app/Tallyloom.1")};
    ASSERT_FALSE(readme.empty());
    KindArena arena;
    for (const KindRow* row : fieldKinds()) {
        const std::string_view example = row->example;
        const std::string_view field = example.substr(1, example.size() - 2);
        const ParsedField parsed =
            parseField(field, arena, [](std::string_view) { return ValueRange{}; });
        const std::size_t colon = field.find(':');
        const FormatRequest request{
            colon == std::string_view::npos ? std::string_view() : field.substr(colon + 1),
            parsed.arithmetic ? parsed.arithmetic->places() : 0};
        EXPECT_NE(row->parse(request, arena).kind, nullptr) << example;
        EXPECT_NE(readme.find(example), std::string::npos) << example << " in the README";
        std::string roff;
        for (const char c : example) {
            roff += c == '-' ? "\\-" : c == ' ' ? "\\ " : std::string(1, c);
        }
        for (const std::string& page : pages) {
            EXPECT_NE(page.find(roff), std::string::npos) << roff << " in a manual page";
        }
    }
#endif
}

TEST(ParsedField, SplitsAtTheFirstColon) {
    KindArena arena;
    const auto noValues = [](std::string_view) { return ValueRange{}; };
    const ParsedField plain = parseField("S0", arena, noValues);
    EXPECT_EQ(plain.name, "S0");
    EXPECT_FALSE(plain.derived());
    EXPECT_TRUE(plain.valid());
    const ParsedField filled = parseField("0::>5", arena, noValues);
    EXPECT_EQ(filled.name, "0");
    EXPECT_TRUE(filled.derived());
    const ParsedField invalid = parseField("0:3z", arena, noValues);
    EXPECT_FALSE(invalid.valid());
}

}  // namespace
}  // namespace tally
