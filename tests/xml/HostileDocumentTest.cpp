#include <gtest/gtest.h>

#include <functional>

#include "platform/xml/Document.h"
#include "support/TempDir.h"

namespace zelvik::xml {
namespace {

using test::TempDir;

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

std::string BillionLaughs() {
  std::string doc = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol0 \"lol\">\n";
  for (int level = 1; level <= 9; ++level) {
    doc += "<!ENTITY lol" + std::to_string(level) + " \"" +
           Repeated("&lol" + std::to_string(level - 1) + ";", 10) + "\">\n";
  }
  return doc + "]>\n<lolz>&lol9;</lolz>\n";
}

// One 50 KB entity used 50,000 times: 2.5 GB once expanded.
std::string QuadraticBlowUp(bool insideAttribute) {
  std::string doc =
      "<!DOCTYPE root [<!ENTITY e \"" + std::string(size_t{50} * 1024, 'a') + "\">]>\n";
  std::string uses = Repeated("&e;", 50000);
  return doc + (insideAttribute ? "<root a=\"" + uses + "\"/>" : "<root>" + uses + "</root>");
}

struct HostileCase {
  const char* name;
  std::function<std::string()> text;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

const HostileCase kHostile[] = {
    {"external_entity_to_local_file",
     [] {
       return std::string(
           "<!DOCTYPE root [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><root>&x;</root>");
     }},
    {"external_parameter_entity",
     [] {
       return std::string(
           "<!DOCTYPE root [<!ENTITY % p SYSTEM \"file:///etc/passwd\"> %p;]><root/>");
     }},
    {"billion_laughs", BillionLaughs},
    {"quadratic_blow_up_in_content", [] { return QuadraticBlowUp(false); }},
    {"quadratic_blow_up_in_attribute", [] { return QuadraticBlowUp(true); }},
    {"subset_after_external_id",
     [] {
       return std::string("<!DOCTYPE root SYSTEM \"r.dtd\" [<!ENTITY e \"v\">]><root>&e;</root>");
     }},
    {"empty_subset", [] { return std::string("<!DOCTYPE root []><root/>"); }},
};

class HostileDocumentTest : public testing::TestWithParam<HostileCase> {
 protected:
  // The refusal leaves nothing of the earlier tree nor of the refused one.
  static void ExpectRefused(Document& doc, bool loaded, const std::string& printed) {
    EXPECT_FALSE(loaded);
    EXPECT_NE(doc.ParseErrorReason().find("DTD internal subset"), std::string::npos)
        << doc.ParseErrorReason();
    EXPECT_TRUE(doc.DocumentElement().IsEmpty());
    EXPECT_EQ(doc.Xml(), "");
    EXPECT_EQ(printed, "");
  }
};

TEST_P(HostileDocumentTest, FileIsRefusedUnexpanded) {
  TempDir dir;
  auto path = dir.Write("ETLConfig.xml", GetParam().text());
  auto doc = MakeRef<Document>();
  ASSERT_TRUE(doc->LoadXml("<root><fact/></root>"));
  testing::internal::CaptureStderr();
  bool loaded = doc->Load(path.string());
  ExpectRefused(*doc, loaded, testing::internal::GetCapturedStderr());
}

TEST_P(HostileDocumentTest, TextIsRefusedUnexpanded) {
  auto doc = MakeRef<Document>();
  testing::internal::CaptureStderr();
  bool loaded = doc->LoadXml(GetParam().text());
  ExpectRefused(*doc, loaded, testing::internal::GetCapturedStderr());
}

INSTANTIATE_TEST_SUITE_P(Documents, HostileDocumentTest, testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

// A DOCTYPE without an internal subset is read, but the DTD it names is not.
TEST(ExternalDtdTest, IsNeverLoaded) {
  TempDir dir;
  auto dtd = dir.Write("secret.dtd", "<!ENTITY secret \"LEAKED\">");
  auto path = dir.Write("ETLConfig.xml", "<!DOCTYPE root SYSTEM \"file://" + dtd.string() +
                                             "\"><root a=\"1\">&secret;</root>");
  auto doc = MakeRef<Document>();
  testing::internal::CaptureStderr();
  bool loaded = doc->Load(path.string());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_TRUE(loaded) << doc->ParseErrorReason();
  EXPECT_EQ(doc->DocumentElement().GetAttribute("a"), "1");
  EXPECT_EQ(doc->DocumentElement().Text().find("LEAKED"), std::string::npos);
  EXPECT_EQ(doc->Xml().find("LEAKED"), std::string::npos);
}

}  // namespace
}  // namespace zelvik::xml
