#include <gtest/gtest.h>

#include "platform/com/Dispatch.h"
#include "validator/ValidatorHarness.h"
#include "zelvik/Error.h"

namespace zelvik::validator {
namespace {

using test::Records;

Ref<xml::Document> Document(std::string_view text) {
  auto document = MakeRef<xml::Document>();
  EXPECT_TRUE(document->LoadXml(text));
  return document;
}

TEST(ErrorRecord, RecordsKeepCallOrderAttributeOrderAndMarkup) {
  auto validator = MakeRef<ValidateDataSource>();
  auto document = Document("<root></root>");
  validator->InitializePara("", "1", "zh-CN", document);
  validator->CreateErrorInfoNode("T", "", "Orders", "", "first");
  validator->CreateErrorInfoNode("S", "conn", "", "", "second");
  validator->CreateErrorInfoNode("C", "", "a<b&\"c'", "x>y", "<tag attr=\"v\">&amp;</tag>");
  EXPECT_EQ(Records(*document), (std::vector<std::string>{
                                    "T||Orders||first",
                                    "S|conn|||second",
                                    "C||a<b&\"c'|x>y|<tag attr=\"v\">&amp;</tag>",
                                }));
  // The markup survives a serialisation round trip, attribute order included.
  auto reread = Document(document->Xml());
  EXPECT_EQ(Records(*reread), Records(*document));
}

TEST(ErrorRecord, DocumentSetThroughThePropertyAloneReceivesTheRecord) {
  auto validator = MakeRef<ValidateDataSource>();
  auto document = Document("<root></root>");
  validator->SetResultXmlDom(document);
  validator->CreateErrorInfoNode("P", "1", "", "", "provider");
  EXPECT_EQ(validator->ResultXmlDom(), document);
  EXPECT_EQ(Records(*document), std::vector<std::string>{"P|1|||provider"});
}

TEST(ErrorRecord, FreshInstanceCreatesOneEmptyDocumentOnFirstRead) {
  auto validator = MakeRef<ValidateDataSource>();
  Ref<xml::Document> first = validator->ResultXmlDom();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->DocumentElement().IsEmpty());
  EXPECT_EQ(validator->ResultXmlDom(), first);
}

TEST(ErrorRecord, WithoutADocumentElementTheWriteFailsAndAddsNothing) {
  auto validator = MakeRef<ValidateDataSource>();
  validator->InitializePara("", "1", "zh-CN", nullptr);
  Ref<xml::Document> document = validator->ResultXmlDom();
  ASSERT_TRUE(document);
  EXPECT_TRUE(ValidateDataSourcePeer(*validator).RootNode().IsEmpty());
  EXPECT_THROW(validator->CreateErrorInfoNode("S", "para", "", "", "x"), Error);
  EXPECT_TRUE(document->DocumentElement().IsEmpty());
  EXPECT_EQ(document->Xml().find("error"), std::string::npos);
}

TEST(ErrorRecord, LateBoundMembersUseTheirNamesAndSixteenBitBooleans) {
  Ref<ValidateDataSource> validator = MakeRef<ValidateDataSource>();
  Object& object = *validator;
  EXPECT_EQ(object.ClassName(), "ValidateDataSource");
  EXPECT_EQ(com::GetProperty(object, "isshowform").Kind(), VariantKind::Boolean);
  EXPECT_EQ(com::GetProperty(object, "IsShowForm").ToInt16(), VariantFalse);
  com::PutProperty(object, "IsShowForm", Variant::Boolean(true));
  EXPECT_EQ(com::GetProperty(object, "IsShowForm").ToInt16(), VariantTrue);
  EXPECT_TRUE(validator->IsShowForm());

  auto document = Document("<root></root>");
  com::PutPropertyRef(object, "ResultXmlDom", Variant(Ref<Object>(document)));
  Variant result =
      com::CallByName(object, "CreateErrorInfoNode",
                      {Variant("C"), Variant(""), Variant("t"), Variant("c"), Variant("info")});
  EXPECT_TRUE(result.IsEmpty());
  EXPECT_EQ(Records(*document), std::vector<std::string>{"C||t|c|info"});
  EXPECT_EQ(com::GetProperty(object, "ResultXmlDom").AsObject().Get(), document.Get());

  // The driver's Boolean crosses as -1 / 0: a type code it rejects gives False.
  test::ValidatorHarness harness;
  com::CallByName(object, "InitializePara",
                  {Variant("x"), Variant("3"), Variant("zh-CN"), Variant(Ref<Object>(document))});
  Variant verdict = com::CallByName(object, "JudgeDataSourceAndTable");
  EXPECT_EQ(verdict.Kind(), VariantKind::Boolean);
  EXPECT_EQ(verdict.ToInt16(), VariantFalse);
  EXPECT_THROW(object.GetIdOfName("BuildConnectionString"), Error);
}

}  // namespace
}  // namespace zelvik::validator
