#include <gtest/gtest.h>

#include "platform/xml/Characters.h"
#include "platform/xml/Document.h"

namespace zelvik::xml {
namespace {

TEST(CharactersTest, WhatNoXmlTextCanHoldIsShownInAComment) {
  const struct {
    const char* text;
    const char* first;  // FirstNonXmlCharacter
    const char* shown;  // WithNonXmlCharactersShown
  } cases[] = {
      {"plain 汉字 😀\ttab\nline", "", "plain 汉字 😀\ttab\nline"},
      {"ctl\x01name\x1f", "\\u0001", "ctl\\u0001name\\u001f"},
      {"bad\xff byte", "\\xff", "bad\\xff byte"},
      {"\xef\xbf\xbe", "\\ufffe", "\\ufffe"},                 // U+FFFE
      {"\xed\xa0\x80", "\\ud800", "\\ud800"},                 // a surrogate
      {"\xc0\xaf", "\\xc0", "\\xc0\\xaf"},                    // overlong
      {"cut \xe6\xb1", "\\xe6", "cut \\xe6\\xb1"},            // a sequence cut short
      {"\xf4\x90\x80\x80", "\\xf4", "\\xf4\\x90\\x80\\x80"},  // past U+10FFFF
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(FirstNonXmlCharacter(c.text), c.first);
    EXPECT_EQ(WithNonXmlCharactersShown(c.text), c.shown);

    auto doc = MakeRef<Document>();
    ASSERT_TRUE(doc->LoadXml("<root/>"));
    doc->DocumentElement().AppendChild(doc->CreateComment(c.text));
    auto reread = MakeRef<Document>();
    ASSERT_TRUE(reread->LoadBytes(doc->Encoded("UTF-8"))) << reread->ParseErrorReason();
    EXPECT_EQ(reread->DocumentElement().ChildNodes().at(0).Text(), c.shown);
  }
}

TEST(CharactersTest, ACommentHoldsNoDoubleHyphenAndNoLastHyphen) {
  const std::string many(100000, '-');
  std::string manyShown;
  for (size_t i = 0; i < many.size(); ++i) manyShown += i == 0 ? "-" : " -";
  const struct {
    std::string text;
    std::string kept;
  } cases[] = {
      {"a--b", "a- -b"}, {"---", "- - - "},       {"end-", "end- "},
      {"-a-", "-a- "},   {many, manyShown + " "},
  };
  for (const auto& c : cases) {
    auto doc = MakeRef<Document>();
    ASSERT_TRUE(doc->LoadXml("<root/>"));
    doc->DocumentElement().AppendChild(doc->CreateComment(c.text));
    auto reread = MakeRef<Document>();
    ASSERT_TRUE(reread->LoadBytes(doc->Encoded("UTF-8"))) << reread->ParseErrorReason();
    EXPECT_EQ(reread->DocumentElement().ChildNodes().at(0).Text(), c.kept) << c.text.substr(0, 10);
  }
}

}  // namespace
}  // namespace zelvik::xml
