#pragma once
// Properties published by name: each class that takes part lists its properties explicitly
// (name, kind, getter, setter), so colour sets can be copied by name and animations can drive a
// property named in a form ("Left", "Inner.Width"). There is no general reflection: what a class
// does not list cannot be reached. Portable; no window type is involved.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace ui {

enum class TTypeKind { Integer, Int64, Boolean, String, Class };

class IPublished;
using TPropValue = std::variant<std::int64_t, bool, std::wstring, IPublished*>;

struct TPublishedProperty {
    std::wstring Name;
    TTypeKind Kind;
    std::function<TPropValue(const IPublished&)> Get;
    std::function<void(IPublished&, const TPropValue&)> Set; // empty: read-only
};

class TPropertyList {
public:
    // A class's list starts from its base class's list, if any.
    explicit TPropertyList(const TPropertyList* base = nullptr) : FBase(base) {}

    TPropertyList& Add(TPublishedProperty property);

    template <typename T, typename V>
    TPropertyList& Integer(std::wstring name, V (T::*getter)() const, void (T::*setter)(V) = nullptr) {
        return Add({std::move(name), sizeof(V) > 4 ? TTypeKind::Int64 : TTypeKind::Integer,
                    [getter](const IPublished& o) {
                        return TPropValue(static_cast<std::int64_t>((Of<T>(o).*getter)()));
                    },
                    Setter<T, V>(setter)});
    }
    template <typename T>
    TPropertyList& Boolean(std::wstring name, bool (T::*getter)() const, void (T::*setter)(bool) = nullptr) {
        return Add({std::move(name), TTypeKind::Boolean,
                    [getter](const IPublished& o) { return TPropValue((Of<T>(o).*getter)()); },
                    Setter<T, bool>(setter)});
    }
    template <typename T>
    TPropertyList& String(std::wstring name, std::wstring (T::*getter)() const,
                          void (T::*setter)(std::wstring) = nullptr) {
        return Add({std::move(name), TTypeKind::String,
                    [getter](const IPublished& o) { return TPropValue((Of<T>(o).*getter)()); },
                    Setter<T, std::wstring>(setter)});
    }
    // An object-valued property: the way to a two-segment name.
    template <typename T, typename U> TPropertyList& Object(std::wstring name, U* (T::*getter)() const) {
        return Add({std::move(name),
                    TTypeKind::Class,
                    [getter](const IPublished& o) {
                        return TPropValue(static_cast<IPublished*>((Of<T>(o).*getter)()));
                    },
                    {}});
    }

    // The property of that name (any letter case), this class's own before its base's.
    const TPublishedProperty* Find(std::wstring_view name) const;
    // Every property, the base class's first.
    std::vector<const TPublishedProperty*> All() const;

private:
    template <typename T> static const T& Of(const IPublished& o) { return dynamic_cast<const T&>(o); }
    template <typename T, typename V>
    static std::function<void(IPublished&, const TPropValue&)> Setter(void (T::*setter)(V)) {
        if (!setter)
            return {};
        return [setter](IPublished& o, const TPropValue& value) {
            using Plain = std::remove_cvref_t<V>;
            if constexpr (std::is_same_v<Plain, bool> || std::is_same_v<Plain, std::wstring>)
                (dynamic_cast<T&>(o).*setter)(std::get<Plain>(value));
            else
                (dynamic_cast<T&>(o).*setter)(static_cast<Plain>(std::get<std::int64_t>(value)));
        };
    }

    const TPropertyList* FBase;
    std::vector<TPublishedProperty> FOwn;
};

// Implemented by every object that publishes properties.
class IPublished {
public:
    virtual const TPropertyList& Published() const = 0;

protected:
    ~IPublished() = default;
};

// The object and property a path names.
struct TPropertyTarget {
    IPublished* Object;
    const TPublishedProperty* Property;
};

// Resolves a path of names separated by ".": every segment but the last names an object-valued
// property that holds an object. Nothing when a segment is empty or missing, or an object is
// absent.
std::optional<TPropertyTarget> ResolvePropertyPath(IPublished& root, std::wstring_view path);

bool IsOrdinalKind(TTypeKind kind);
// The integer value of an Integer or Int64 property; nothing for any other kind.
std::optional<std::int64_t> GetOrdProp(const TPropertyTarget& target);
// Writes an integer property (an Integer property takes the low 32 bits); false when the
// property is not an integer or is read-only.
bool SetOrdProp(const TPropertyTarget& target, std::int64_t value);

// Copies every property source publishes that target also publishes, writable and of the same
// kind, by name. Object-valued properties are not followed.
void AssignPublished(IPublished& target, const IPublished& source);

} // namespace ui
