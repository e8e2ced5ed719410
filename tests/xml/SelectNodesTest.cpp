#include <gtest/gtest.h>

#include "platform/xml/Document.h"
#include "zelvik/Error.h"

namespace zelvik::xml {
namespace {

std::vector<std::string> Ids(const std::vector<Node>& nodes) {
  std::vector<std::string> ids;
  ids.reserve(nodes.size());
  for (const Node& node : nodes) ids.push_back(node.GetAttribute("id"));
  return ids;
}

struct SelectCase {
  const char* name;
  const char* xml;
  std::vector<std::string> facts;  // ids of "//fact" from the document element, in order
};

void PrintTo(const SelectCase& c, std::ostream* os) { *os << c.name; }

class FactSelectionTest : public testing::TestWithParam<SelectCase> {};

TEST_P(FactSelectionTest, FindsFactsInDocumentOrder) {
  auto doc = MakeRef<Document>();
  ASSERT_TRUE(doc->LoadXml(GetParam().xml)) << doc->ParseErrorReason();
  EXPECT_EQ(Ids(doc->DocumentElement().SelectNodes("//fact")), GetParam().facts);
}

INSTANTIATE_TEST_SUITE_P(
    Configurations, FactSelectionTest,
    testing::Values(
        SelectCase{"nested_three_deep", "<etl><a><b><fact id='1'/></b></a></etl>", {"1"}},
        SelectCase{"document_element_is_a_fact",
                   "<fact id='1'><fields><fact id='2'/></fields><fact id='3'/></fact>",
                   {"1", "2", "3"}},
        SelectCase{"nested_before_following_siblings",
                   "<etl><fact id='1'><fact id='2'><fact id='3'/></fact></fact>"
                   "<g><fact id='4'/></g><fact id='5'/></etl>",
                   {"1", "2", "3", "4", "5"}},
        SelectCase{"letter_case_differs",
                   "<etl><Fact id='1'/><FACT id='2'/><facts id='3'/><x:fact id='4' "
                   "xmlns:x='urn:x'/></etl>",
                   {}},
        SelectCase{"same_table_twice",
                   "<etl><fact id='1' OuterSourcetable='t'/><fact id='2' OuterSourcetable='t'/>"
                   "</etl>",
                   {"1", "2"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SelectNodesTest, EvaluatesFromTheGivenNode) {
  auto doc = MakeRef<Document>();
  ASSERT_TRUE(doc->LoadXml(
      "<etl><fact id='1'><field id='f1'/><x><field id='f2'/></x><dimfield id='d1'/></fact>"
      "<fact id='2'><field id='f3'/></fact></etl>"));
  Node first = doc->DocumentElement().SelectNodes("//fact")[0];
  EXPECT_EQ(Ids(first.SelectNodes("field")), (std::vector<std::string>{"f1"}));
  EXPECT_EQ(Ids(first.SelectNodes("field|dimfield")), (std::vector<std::string>{"f1", "d1"}));
  EXPECT_EQ(Ids(first.SelectNodes(".//field")), (std::vector<std::string>{"f1", "f2"}));
  EXPECT_EQ(Ids(first.SelectNodes("//field")), (std::vector<std::string>{"f1", "f2", "f3"}));
  std::vector<Node> attributes = first.SelectNodes("@id");
  ASSERT_EQ(attributes.size(), 1u);
  EXPECT_EQ(attributes[0].Type(), NodeType::Attribute);
  EXPECT_EQ(attributes[0].Text(), "1");
}

TEST(SelectNodesTest, SeesNodesAppendedSinceTheLoad) {
  auto doc = MakeRef<Document>();
  ASSERT_TRUE(doc->LoadXml("<etl><fact id='1'/></etl>"));
  Node added = doc->CreateElement("fact");
  Node id = doc->CreateAttribute("id");
  id.SetText("2");
  added.SetAttributeNode(id);
  doc->DocumentElement().SelectNodes("//fact")[0].AppendChild(added);
  EXPECT_EQ(Ids(doc->DocumentElement().SelectNodes("//fact")),
            (std::vector<std::string>{"1", "2"}));
}

TEST(SelectNodesTest, ExpressionsThatSelectNoNodesFail) {
  auto doc = MakeRef<Document>();
  ASSERT_TRUE(doc->LoadXml("<etl/>"));
  for (const char* expression : {"//", "fact[", "count(//fact)", "'text'", ""}) {
    SCOPED_TRACE(expression);
    testing::internal::CaptureStderr();
    EXPECT_THROW(doc->DocumentElement().SelectNodes(expression), Error);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
}

}  // namespace
}  // namespace zelvik::xml
