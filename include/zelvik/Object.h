#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "zelvik/Api.h"

namespace zelvik {

class Variant;

namespace detail {
// Live objects of the module that defines them, for its unload test.
ZELVIK_API void ObjectCreated() noexcept;
ZELVIK_API void ObjectDestroyed() noexcept;
}  // namespace detail

// Dispatch identifiers of members; the value 0 is the default member.
using DispId = int32_t;

enum class InvokeKind : uint16_t {
  Method = 1,
  PropertyGet = 2,
  PropertyPut = 4,
  PropertyPutRef = 8,
};

// Base of every object that can be held by a Variant or created through a
// class factory. Reference counted by hand, as in COM: the object deletes
// itself when the last reference goes. Late-bound callers reach members
// through GetIdOfName and Invoke; arguments arrive in call order (not in the
// reversed order of the platform) and a by-reference argument is a Variant
// that the callee may write.
class ZELVIK_API Object {
 public:
  Object() noexcept { detail::ObjectCreated(); }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  void AddRef() noexcept { references_.fetch_add(1, std::memory_order_relaxed); }
  void Release() noexcept {
    if (references_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  uint32_t ReferenceCount() const noexcept { return references_.load(); }

  // Name of the class as the type library knows it, e.g. "ValidateDataSource".
  virtual std::string_view ClassName() const = 0;
  // Fails with errc::UnknownName when the class has no member of that name
  // (names match without regard to letter case).
  virtual DispId GetIdOfName(std::string_view name) const = 0;
  virtual Variant Invoke(DispId id, InvokeKind kind, std::span<Variant> args) = 0;

 protected:
  virtual ~Object() { detail::ObjectDestroyed(); }

 private:
  std::atomic<uint32_t> references_{0};
};

// Owning reference to an Object (or a class derived from it).
template <class T>
class Ref {
 public:
  Ref() noexcept = default;
  Ref(std::nullptr_t) noexcept {}  // NOLINT(google-explicit-constructor)
  explicit Ref(T* object) noexcept : object_(object) {
    if (object_ != nullptr) object_->AddRef();
  }
  Ref(const Ref& other) noexcept : Ref(other.object_) {}
  Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  template <class U>
  Ref(const Ref<U>& other) noexcept : Ref(other.Get()) {}  // NOLINT(google-explicit-constructor)
  ~Ref() { Reset(); }

  Ref& operator=(Ref other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }

  void Reset() noexcept {
    if (object_ != nullptr) std::exchange(object_, nullptr)->Release();
  }
  T* Get() const noexcept { return object_; }
  T* operator->() const noexcept { return object_; }
  T& operator*() const noexcept { return *object_; }
  explicit operator bool() const noexcept { return object_ != nullptr; }
  bool operator==(const Ref& other) const noexcept { return object_ == other.object_; }

 private:
  T* object_ = nullptr;
};

template <class T, class... Args>
Ref<T> MakeRef(Args&&... args) {
  return Ref<T>(new T(std::forward<Args>(args)...));
}

// Casts a reference down to a concrete class; empty when it is not one.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& from) {
  return Ref<T>(dynamic_cast<T*>(from.Get()));
}

}  // namespace zelvik
