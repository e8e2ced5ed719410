#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "platform/xml/Document.h"
#include "zelvik/Error.h"

namespace zelvik::xml {
namespace {

constexpr std::array<const char*, 6> kRecordAttributes = {"ErrID",     "Type",       "TypeValue",
                                                          "TableName", "ColumnName", "ErrInfo"};

// Builds one record the way the validator writes it: element, then each
// attribute created, given its text and set, then the element appended.
Node AppendRecord(Document& doc, Node parent, const std::array<std::string, 6>& values) {
  Node record = doc.CreateElement("error");
  for (size_t i = 0; i < kRecordAttributes.size(); ++i) {
    Node attribute = doc.CreateAttribute(kRecordAttributes[i]);
    attribute.SetText(values[i]);
    record.SetAttributeNode(attribute);
  }
  parent.AppendChild(record);
  return record;
}

std::vector<std::string> Names(const std::vector<Node>& nodes) {
  std::vector<std::string> names;
  names.reserve(nodes.size());
  for (const Node& node : nodes) names.push_back(node.NodeName());
  return names;
}

std::vector<std::string> Texts(const std::vector<Node>& nodes) {
  std::vector<std::string> texts;
  texts.reserve(nodes.size());
  for (const Node& node : nodes) texts.push_back(node.Text());
  return texts;
}

TEST(RecordTest, AttributesKeepCreationOrderThroughSerialisation) {
  auto doc = MakeRef<Document>();
  ASSERT_TRUE(doc->LoadXml("<root></root>"));
  AppendRecord(*doc, doc->DocumentElement(), {"", "S", "file", "", "", "first"});
  AppendRecord(*doc, doc->DocumentElement(), {"", "T", "", "Orders", "", "second"});
  AppendRecord(*doc, doc->DocumentElement(), {"", "C", "", "Orders", "Qty", "third"});

  EXPECT_EQ(doc->Xml(),
            "<root>"
            "<error ErrID=\"\" Type=\"S\" TypeValue=\"file\" TableName=\"\" ColumnName=\"\" "
            "ErrInfo=\"first\"/>"
            "<error ErrID=\"\" Type=\"T\" TypeValue=\"\" TableName=\"Orders\" ColumnName=\"\" "
            "ErrInfo=\"second\"/>"
            "<error ErrID=\"\" Type=\"C\" TypeValue=\"\" TableName=\"Orders\" ColumnName=\"Qty\" "
            "ErrInfo=\"third\"/>"
            "</root>\n");

  auto reread = MakeRef<Document>();
  ASSERT_TRUE(reread->LoadXml(doc->Xml()));
  std::vector<Node> records = reread->DocumentElement().ChildNodes();
  ASSERT_EQ(records.size(), 3u);
  std::vector<std::string> expectedNames(kRecordAttributes.begin(), kRecordAttributes.end());
  for (const Node& record : records) EXPECT_EQ(Names(record.Attributes()), expectedNames);
  EXPECT_EQ(Texts(records[2].Attributes()),
            (std::vector<std::string>{"", "C", "", "Orders", "Qty", "third"}));
}

TEST(RecordTest, ReadAttributesKeepDocumentOrder) {
  auto doc = MakeRef<Document>();
  ASSERT_TRUE(doc->LoadXml("<field sourcetype='int' outersource='Qty' caltype='' isnull='0'/>"));
  EXPECT_EQ(Names(doc->DocumentElement().Attributes()),
            (std::vector<std::string>{"sourcetype", "outersource", "caltype", "isnull"}));
}

TEST(RecordTest, MarkupInValuesComesBackUnchanged) {
  const std::string values[] = {
      "a < b & c > d",  "say \"hi\" & 'bye'",           "]]> <![CDATA[ x",
      "&amp; is not &", "line one\nline two\ttabbed\r", "  leading and trailing  ",
      "表名称不存在！"};
  auto doc = MakeRef<Document>();
  ASSERT_TRUE(doc->LoadXml("<root/>"));
  Node root = doc->DocumentElement();
  for (const std::string& value : values) {
    AppendRecord(*doc, root, {"", "C", "", value, value, value}).SetText(value);
  }
  auto reread = MakeRef<Document>();
  ASSERT_TRUE(reread->LoadXml(doc->Xml())) << doc->Xml();
  std::vector<Node> records = reread->DocumentElement().ChildNodes();
  ASSERT_EQ(records.size(), std::size(values));
  for (size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(values[i]);
    EXPECT_EQ(records[i].GetAttribute("ErrInfo"), values[i]);
    EXPECT_EQ(records[i].GetAttribute("TableName"), values[i]);
    EXPECT_EQ(records[i].Text(), values[i]);
  }
}

TEST(RecordTest, AttributeOfAnExistingNameTakesItsPlace) {
  auto doc = MakeRef<Document>();
  ASSERT_TRUE(doc->LoadXml("<error Type='S' TypeValue='file' ErrInfo='x'/>"));
  Node record = doc->DocumentElement();
  Node old = record.Attributes()[1];
  Node replacement = doc->CreateAttribute("TypeValue");
  replacement.SetText("conn");
  record.SetAttributeNode(replacement);

  EXPECT_EQ(Names(record.Attributes()), (std::vector<std::string>{"Type", "TypeValue", "ErrInfo"}));
  EXPECT_EQ(record.GetAttribute("TypeValue"), "conn");
  EXPECT_EQ(old.Text(), "file");  // the replaced node is still a valid reference
  // Setting an attached attribute again changes nothing.
  record.SetAttributeNode(replacement);
  EXPECT_EQ(record.Attributes().size(), 3u);
}

TEST(AttributeTest, LookupIsByExactName) {
  auto doc = MakeRef<Document>();
  ASSERT_TRUE(doc->LoadXml("<field caltype='NOTAKE' x:outersource='a' xmlns:x='urn:x'/>"));
  Node field = doc->DocumentElement();
  EXPECT_EQ(field.GetAttribute("caltype"), "NOTAKE");
  EXPECT_EQ(field.GetAttribute("x:outersource"), "a");
  EXPECT_TRUE(field.HasAttribute("caltype"));
  for (const char* missing : {"CALTYPE", "Caltype", "outersource", "sourcetype", ""}) {
    SCOPED_TRACE(missing);
    EXPECT_FALSE(field.HasAttribute(missing));
    try {
      field.GetAttribute(missing);
      ADD_FAILURE() << "a missing attribute was read";
    } catch (const Error& error) {
      EXPECT_EQ(error.Number(), errc::InvalidArgument);
      EXPECT_NE(error.Description().find("field"), std::string::npos) << error.Description();
    }
  }
}

TEST(AttributeTest, AnAttributeBelongsToOneElement) {
  auto doc = MakeRef<Document>();
  ASSERT_TRUE(doc->LoadXml("<root><a/><b/></root>"));
  std::vector<Node> children = doc->DocumentElement().ChildNodes();
  Node attribute = doc->CreateAttribute("Type");
  children[0].SetAttributeNode(attribute);
  EXPECT_THROW(children[1].SetAttributeNode(attribute), Error);
  EXPECT_FALSE(children[1].HasAttribute("Type"));
  EXPECT_THROW(children[1].SetAttributeNode(children[0]), Error);  // not an attribute
}

TEST(DocumentTest, AppendingWithoutADocumentElementFailsAndAddsNothing) {
  auto fresh = MakeRef<Document>();
  auto failed = MakeRef<Document>();
  ASSERT_FALSE(failed->LoadXml("<root>"));
  for (Document* doc : {fresh.Get(), failed.Get()}) {
    Node root = doc->DocumentElement();
    ASSERT_TRUE(root.IsEmpty());
    try {
      AppendRecord(*doc, root, {"", "S", "conn", "", "", "x"});
      ADD_FAILURE() << "appended to an empty node";
    } catch (const Error& error) {
      EXPECT_EQ(error.Number(), errc::ObjectVariableNotSet);
    }
    EXPECT_EQ(doc->Xml(), "");
  }
}

TEST(NodeTest, EmptyReferenceFailsOnEveryUse) {
  Node empty;
  auto doc = MakeRef<Document>();
  ASSERT_TRUE(doc->LoadXml("<root/>"));
  const std::function<void()> uses[] = {
      [&] { empty.Type(); },
      [&] { empty.NodeName(); },
      [&] { empty.ChildNodes(); },
      [&] { empty.GetAttribute("a"); },
      [&] { empty.Attributes(); },
      [&] { empty.SelectNodes("//fact"); },
      [&] { empty.Text(); },
      [&] { empty.SetText("x"); },
      [&] { empty.AppendChild(doc->CreateElement("a")); },
      [&] { empty.SetAttributeNode(doc->CreateAttribute("a")); },
  };
  for (size_t i = 0; i < std::size(uses); ++i) {
    SCOPED_TRACE(i);
    try {
      uses[i]();
      ADD_FAILURE() << "an empty node was used";
    } catch (const Error& error) {
      EXPECT_EQ(error.Number(), errc::ObjectVariableNotSet);
    }
  }
  EXPECT_THROW(doc->DocumentElement().AppendChild(empty), Error);
}

TEST(NodeTest, ChildNodesHoldEveryKindWithDomNames) {
  auto doc = MakeRef<Document>();
  ASSERT_TRUE(doc->LoadXml("<fact>text<!--note--><field/><![CDATA[<raw>]]><?pi data?></fact>"));
  std::vector<Node> children = doc->DocumentElement().ChildNodes();
  EXPECT_EQ(Names(children),
            (std::vector<std::string>{"#text", "#comment", "field", "#cdata-section", "pi"}));
  std::vector<NodeType> types;
  types.reserve(children.size());
  for (const Node& child : children) types.push_back(child.Type());
  EXPECT_EQ(types, (std::vector<NodeType>{NodeType::Text, NodeType::Comment, NodeType::Element,
                                          NodeType::CData, NodeType::Other}));
  EXPECT_EQ(Texts(children), (std::vector<std::string>{"text", "note", "", "<raw>", "data"}));
}

TEST(NodeTest, SetTextReplacesTheChildren) {
  auto doc = MakeRef<Document>();
  ASSERT_TRUE(doc->LoadXml("<root><a>old<b/></a></root>"));
  Node a = doc->DocumentElement().ChildNodes()[0];
  Node b = a.ChildNodes()[1];
  a.SetText("x & <y>");
  EXPECT_EQ(Names(a.ChildNodes()), (std::vector<std::string>{"#text"}));
  EXPECT_EQ(doc->Xml(), "<root><a>x &amp; &lt;y&gt;</a></root>\n");
  EXPECT_EQ(b.NodeName(), "b");  // taken out, still a valid reference
  a.AppendChild(b);
  EXPECT_EQ(doc->Xml(), "<root><a>x &amp; &lt;y&gt;<b/></a></root>\n");
  a.SetText("");
  EXPECT_TRUE(a.ChildNodes().empty());
}

TEST(NodeTest, AppendChildMovesANodeButNotIntoItself) {
  auto doc = MakeRef<Document>();
  ASSERT_TRUE(doc->LoadXml("<root><a><b/></a><c/></root>"));
  std::vector<Node> top = doc->DocumentElement().ChildNodes();
  Node a = top[0];
  Node b = a.ChildNodes()[0];
  EXPECT_THROW(b.AppendChild(a), Error);
  EXPECT_THROW(a.AppendChild(a), Error);
  EXPECT_EQ(doc->Xml(), "<root><a><b/></a><c/></root>\n");
  top[1].AppendChild(b);
  EXPECT_EQ(doc->Xml(), "<root><a/><c><b/></c></root>\n");
  // Text nodes stay separate nodes when appended next to each other.
  auto texts = MakeRef<Document>();
  ASSERT_TRUE(texts->LoadXml("<r><x>one</x><y>two</y></r>"));
  std::vector<Node> xy = texts->DocumentElement().ChildNodes();
  Node one = xy[0].ChildNodes()[0];
  Node two = xy[1].ChildNodes()[0];
  xy[0].AppendChild(two);
  EXPECT_EQ(xy[0].ChildNodes().size(), 2u);
  EXPECT_EQ(one.Text(), "one");
  EXPECT_EQ(two.Text(), "two");
}

TEST(NodeTest, NodesOfAnotherDocumentAreRefused) {
  auto first = MakeRef<Document>();
  auto second = MakeRef<Document>();
  ASSERT_TRUE(first->LoadXml("<root/>"));
  ASSERT_TRUE(second->LoadXml("<root/>"));
  EXPECT_THROW(first->DocumentElement().AppendChild(second->CreateElement("error")), Error);
  EXPECT_THROW(first->DocumentElement().SetAttributeNode(second->CreateAttribute("a")), Error);
  EXPECT_EQ(first->Xml(), "<root/>\n");
}

TEST(NodeTest, NamesAreChecked) {
  auto doc = MakeRef<Document>();
  for (const char* bad : {"", "a b", "1abc", "<error>", "a\"b"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(doc->CreateElement(bad), Error);
    EXPECT_THROW(doc->CreateAttribute(bad), Error);
  }
}

TEST(LifetimeTest, NodesKeepTheirTreeAlive) {
  auto doc = MakeRef<Document>();
  ASSERT_TRUE(doc->LoadXml("<root><fact OuterSourcetable='Orders'/></root>"));
  std::vector<Node> facts = doc->DocumentElement().SelectNodes("//fact");
  Node pending = doc->CreateElement("error");

  // Reloading gives the document a new tree; the old one lives on for its nodes.
  ASSERT_TRUE(doc->LoadXml("<other/>"));
  EXPECT_EQ(facts[0].GetAttribute("OuterSourcetable"), "Orders");
  EXPECT_THROW(doc->DocumentElement().AppendChild(pending), Error);

  doc.Reset();
  EXPECT_EQ(facts[0].GetAttribute("OuterSourcetable"), "Orders");
  pending.AppendChild(facts[0]);
  EXPECT_EQ(pending.ChildNodes()[0].NodeName(), "fact");
}

}  // namespace
}  // namespace zelvik::xml
