#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/xml/Document.h"
#include "support/TempDir.h"
#include "xml/EncodedText.h"

namespace zelvik::xml {
namespace {

using test::Encode;
using test::TempDir;

// U+9555 is in GBK but not in GB2312: files declared GB2312 hold such characters.
constexpr const char* kGbkOnly = "镕";

std::string Declared(const std::string& encoding) {
  return "<?xml version=\"1.0\" encoding=\"" + encoding +
         "\"?>\n"
         "<config note=\"朱镕基 &amp; 数据\"><fact "
         "OuterSourcetable=\"销售表\">镕</fact></config>\n";
}

struct EncodingCase {
  const char* name;
  std::function<std::string()> bytes;
};

void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }

class EncodingTest : public testing::TestWithParam<EncodingCase> {};

TEST_P(EncodingTest, ReadsTextAsUtf8) {
  TempDir dir;
  auto path = dir.Write("ETLConfig.xml", GetParam().bytes());
  auto doc = MakeRef<Document>();
  ASSERT_TRUE(doc->Load(path.string())) << doc->ParseErrorReason();
  EXPECT_EQ(doc->ParseErrorReason(), "");

  Node root = doc->DocumentElement();
  EXPECT_EQ(root.NodeName(), "config");
  EXPECT_EQ(root.GetAttribute("note"), "朱镕基 & 数据");
  std::vector<Node> facts = root.SelectNodes("//fact");
  ASSERT_EQ(facts.size(), 1u);
  EXPECT_EQ(facts[0].GetAttribute("OuterSourcetable"), "销售表");
  EXPECT_EQ(facts[0].Text(), kGbkOnly);
  EXPECT_NE(doc->Xml().find("<fact OuterSourcetable=\"销售表\">镕</fact>"), std::string::npos)
      << doc->Xml();
}

INSTANTIATE_TEST_SUITE_P(
    Declared, EncodingTest,
    testing::Values(
        EncodingCase{"GB2312", [] { return Encode(Declared("GB2312"), "GBK"); }},
        EncodingCase{"gb2312_lower_case", [] { return Encode(Declared("gb2312"), "GBK"); }},
        EncodingCase{"GBK", [] { return Encode(Declared("GBK"), "GBK"); }},
        EncodingCase{"GB18030", [] { return Encode(Declared("GB18030"), "GB18030"); }},
        EncodingCase{"UTF16_little_endian_bom",
                     [] { return "\xFF\xFE" + Encode(Declared("UTF-16"), "UTF-16LE"); }},
        EncodingCase{"UTF16_big_endian_bom",
                     [] { return "\xFE\xFF" + Encode(Declared("UTF-16"), "UTF-16BE"); }},
        EncodingCase{"UTF8", [] { return Declared("UTF-8"); }},
        EncodingCase{"UTF8_bom_no_declaration",
                     [] {
                       std::string text = Declared("UTF-8");
                       return "\xEF\xBB\xBF" + text.substr(text.find('\n') + 1);
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EncodingFixture, HoldsACharacterThatStrictGb2312Refuses) {
  EXPECT_THROW(Encode(kGbkOnly, "GB2312"), std::runtime_error);
}

TEST(LoadXmlTest, TextIsUtf8WhateverTheDeclarationSays) {
  auto doc = MakeRef<Document>();
  ASSERT_TRUE(doc->LoadXml(Declared("GB2312"))) << doc->ParseErrorReason();
  EXPECT_EQ(doc->DocumentElement().GetAttribute("note"), "朱镕基 & 数据");
}

struct FailureCase {
  const char* name;
  // Writes the file into the folder (or not) and returns its path.
  std::function<std::filesystem::path(const TempDir&)> file;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class LoadFailureTest : public testing::TestWithParam<FailureCase> {};

// A failed load leaves the document empty, even after an earlier good load,
// and says why without printing anything.
TEST_P(LoadFailureTest, ReturnsFalseAndLeavesTheDocumentEmpty) {
  TempDir dir;
  auto path = GetParam().file(dir);
  auto doc = MakeRef<Document>();
  ASSERT_TRUE(doc->LoadXml("<root><error/></root>"));

  testing::internal::CaptureStderr();
  bool loaded = doc->Load(path.string());
  std::string printed = testing::internal::GetCapturedStderr();

  EXPECT_FALSE(loaded);
  EXPECT_NE(doc->ParseErrorReason(), "");
  EXPECT_TRUE(doc->DocumentElement().IsEmpty());
  EXPECT_EQ(doc->Xml(), "");
  EXPECT_EQ(printed, "");
}

std::function<std::filesystem::path(const TempDir&)> Holding(const std::string& content) {
  return [content](const TempDir& dir) { return dir.Write("ETLConfig.xml", content); };
}

INSTANTIATE_TEST_SUITE_P(
    BadFiles, LoadFailureTest,
    testing::Values(
        FailureCase{"missing", [](const TempDir& dir) { return dir / "ETLConfig.xml"; }},
        FailureCase{"directory", [](const TempDir& dir) { return dir.Path(); }},
        FailureCase{"empty", Holding("")}, FailureCase{"blank", Holding("  \n\t\n")},
        FailureCase{"mismatched_tags", Holding("<config><fact></Fact></config>")},
        FailureCase{"truncated", Holding("<config><fact OuterSourcetable=\"a\"/>")},
        FailureCase{"two_document_elements", Holding("<fact/><fact/>")},
        FailureCase{"plain_text", Holding("fact")},
        FailureCase{"undeclared_entity", Holding("<config>&nbsp;</config>")},
        FailureCase{"bytes_invalid_for_declared_encoding",
                    Holding("<?xml version=\"1.0\" encoding=\"UTF-8\"?><config a=\"\xFF\xFE\"/>")},
        FailureCase{"unknown_encoding",
                    Holding("<?xml version=\"1.0\" encoding=\"X-NO-SUCH\"?><config/>")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadXmlTest, BadTextFailsLikeABadFile) {
  for (const char* text : {"", "<root>", "<root></error>", "<root a='1' a='2'/>"}) {
    SCOPED_TRACE(text);
    auto doc = MakeRef<Document>();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(doc->LoadXml(text));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(doc->ParseErrorReason(), "");
    EXPECT_TRUE(doc->DocumentElement().IsEmpty());
  }
}

TEST(LoadXmlTest, ASuccessfulLoadClearsTheEarlierReason) {
  auto doc = MakeRef<Document>();
  ASSERT_FALSE(doc->LoadXml("<root>"));
  ASSERT_TRUE(doc->LoadXml("<root></root>"));
  EXPECT_EQ(doc->ParseErrorReason(), "");
  EXPECT_EQ(doc->DocumentElement().NodeName(), "root");
}

}  // namespace
}  // namespace zelvik::xml
