#include <gtest/gtest.h>

#include <vector>

#include "platform/xml/Document.h"
#include "support/ErrorOf.h"
#include "zelvik/Error.h"

namespace zelvik::xml {
namespace {

using test::ErrorNumberOf;

Variant Call(Object& object, const char* name, InvokeKind kind, std::vector<Variant> args = {}) {
  return object.Invoke(object.GetIdOfName(name), kind, args);
}

TEST(DispatchTest, LateBoundCallerLoadsAndReadsTheDocument) {
  Ref<Object> doc = MakeRef<Document>();
  EXPECT_EQ(doc->ClassName(), "DOMDocument");
  Variant loaded =
      Call(*doc, "loadXML", InvokeKind::Method, {Variant("<root><error a='&lt;'/></root>")});
  EXPECT_EQ(loaded.Kind(), VariantKind::Boolean);
  EXPECT_TRUE(loaded.ToBool());
  EXPECT_EQ(Call(*doc, "xml", InvokeKind::PropertyGet).ToText(),
            "<root><error a=\"&lt;\"/></root>\n");

  Variant failed = Call(*doc, "LOADXML", InvokeKind::Method, {Variant("<root>")});
  EXPECT_EQ(failed.Kind(), VariantKind::Boolean);
  EXPECT_FALSE(failed.ToBool());
  EXPECT_EQ(Call(*doc, "XML", InvokeKind::PropertyGet).ToText(), "");
}

TEST(DispatchTest, LoadReadsAFile) {
  Ref<Object> doc = MakeRef<Document>();
  EXPECT_FALSE(
      Call(*doc, "load", InvokeKind::Method, {Variant("/nonexistent/ETLConfig.xml")}).ToBool());
  EXPECT_NE(RefCast<Document>(doc)->ParseErrorReason(), "");
}

TEST(DispatchTest, MisuseFailsWithItsNumber) {
  Ref<Object> doc = MakeRef<Document>();
  DispId xml = doc->GetIdOfName("xml");
  DispId loadXml = doc->GetIdOfName("loadXML");
  std::vector<Variant> none;
  std::vector<Variant> two = {Variant("<a/>"), Variant("<b/>")};
  EXPECT_EQ(ErrorNumberOf([&] { doc->GetIdOfName("documentElements"); }), errc::UnknownName);
  EXPECT_EQ(ErrorNumberOf([&] { doc->Invoke(loadXml, InvokeKind::Method, none); }),
            errc::BadParameterCount);
  EXPECT_EQ(ErrorNumberOf([&] { doc->Invoke(loadXml, InvokeKind::Method, two); }),
            errc::BadParameterCount);
  EXPECT_EQ(ErrorNumberOf([&] { doc->Invoke(xml, InvokeKind::PropertyPut, two); }),
            errc::MemberNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { doc->Invoke(999, InvokeKind::Method, none); }),
            errc::MemberNotFound);
}

}  // namespace
}  // namespace zelvik::xml
