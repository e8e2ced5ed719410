#include "validator/ValidateDataSource.h"

namespace zelvik::validator {

namespace {

constexpr const char* kSource = "Zelvik.ValidateDataSource";

// A document argument of a late-bound call: Nothing (or an omitted value)
// is the empty reference.
Ref<xml::Document> DocumentArgument(const Variant& value) {
  if (value.IsEmpty()) return nullptr;
  const Ref<Object>& object = value.AsObject();
  if (!object) return nullptr;
  Ref<xml::Document> document = RefCast<xml::Document>(object);
  if (!document) throw Error(errc::TypeMismatch, "Type mismatch: not an XML document", kSource);
  return document;
}

Variant BooleanResult(bool value) { return Variant::Boolean(value); }

}  // namespace

const com::MemberTable<ValidateDataSource>& ValidateDataSource::Members() {
  using Self = ValidateDataSource;
  static const com::MemberTable<Self> table{
      "ValidateDataSource",
      {
          {1, "ResultXmlDom", InvokeKind::PropertyGet, 0,
           [](Self& self, std::span<Variant>) -> Variant {
             return Variant(Ref<Object>(self.ResultXmlDom()));
           }},
          {1, "ResultXmlDom", InvokeKind::PropertyPutRef, 1,
           [](Self& self, std::span<Variant> args) -> Variant {
             self.SetResultXmlDom(DocumentArgument(args[0]));
             return {};
           }},
          {2, "IsShowForm", InvokeKind::PropertyGet, 0,
           [](Self& self, std::span<Variant>) -> Variant {
             return BooleanResult(self.IsShowForm());
           }},
          {2, "IsShowForm", InvokeKind::PropertyPut, 1,
           [](Self& self, std::span<Variant> args) -> Variant {
             self.SetIsShowForm(args[0].ToBool());
             return {};
           }},
          {3, "InitializePara", InvokeKind::Method, 4,
           [](Self& self, std::span<Variant> args) -> Variant {
             self.InitializePara(args[0].ToText(), args[1].ToText(), args[2].ToText(),
                                 DocumentArgument(args[3]));
             return {};
           }},
          {4, "JudgeDataSourceAndTable", InvokeKind::Method, 0,
           [](Self& self, std::span<Variant>) -> Variant {
             return BooleanResult(self.JudgeDataSourceAndTable());
           }},
          {5, "CreateErrorInfoNode", InvokeKind::Method, 5,
           [](Self& self, std::span<Variant> args) -> Variant {
             self.CreateErrorInfoNode(args[0].ToText(), args[1].ToText(), args[2].ToText(),
                                      args[3].ToText(), args[4].ToText());
             return {};
           }},
      }};
  return table;
}

Ref<xml::Document> ValidateDataSource::ResultXmlDom() {
  if (!ResultXmlDom_) ResultXmlDom_ = MakeRef<xml::Document>();
  return ResultXmlDom_;
}

void ValidateDataSource::SetResultXmlDom(Ref<xml::Document> document) {
  ResultXmlDom_ = std::move(document);
}

void ValidateDataSource::InitializePara(const std::string& DSourceConn,
                                        const std::string& DSourceType, const std::string& LType,
                                        Ref<xml::Document> XmlDom) {
  SourceConnInput_ = DSourceConn;
  SourceTypeInput_ = DSourceType;
  LanguageInput_ = LType;
  ResultXmlDom_ = XmlDom ? std::move(XmlDom) : MakeRef<xml::Document>();
  RootNode_ = ResultXmlDom_->DocumentElement();
}

}  // namespace zelvik::validator
