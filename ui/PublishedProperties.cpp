/*
 * Looks up published properties by name through a chain of lists, one per class level. It walks
 * dotted paths across object-valued properties, and reads, writes and copies values through each
 * property's getter and setter functions. Find and All reach the base list through the raw FBase
 * pointer, so a base class's list must outlive the lists built on it.
 */
#include "PublishedProperties.h"

#include "common/TextCase.h"

namespace ui {

TPropertyList& TPropertyList::Add(TPublishedProperty property) {
    FOwn.push_back(std::move(property));
    return *this;
}

// Own properties are searched first, so a derived class that publishes a name again hides the
// base's property.
const TPublishedProperty* TPropertyList::Find(std::wstring_view name) const {
    for (const TPublishedProperty& property : FOwn)
        if (vex::text::EqualsIgnoreCase(property.Name, name))
            return &property;
    return FBase ? FBase->Find(name) : nullptr;
}

std::vector<const TPublishedProperty*> TPropertyList::All() const {
    std::vector<const TPublishedProperty*> all =
        FBase ? FBase->All() : std::vector<const TPublishedProperty*>{};
    for (const TPublishedProperty& property : FOwn)
        all.push_back(&property);
    return all;
}

// Example: "Inner.Width" finds Inner on root, reads the object it holds, then finds Width on that
// object. An empty segment, as in "A..B" or a trailing dot, gives nothing.
std::optional<TPropertyTarget> ResolvePropertyPath(IPublished& root, std::wstring_view path) {
    IPublished* current = &root;
    while (true) {
        const std::size_t dot = path.find(L'.');
        const std::wstring_view segment = path.substr(0, dot);
        if (segment.empty())
            return std::nullopt;
        const TPublishedProperty* property = current->Published().Find(segment);
        if (!property)
            return std::nullopt;
        if (dot == std::wstring_view::npos)
            return TPropertyTarget{current, property};
        if (property->Kind != TTypeKind::Class)
            return std::nullopt;
        // A Class property's getter yields the IPublished* alternative, so this std::get matches
        // what the getter returns.
        IPublished* next = std::get<IPublished*>(property->Get(*current));
        if (!next)
            return std::nullopt;
        current = next;
        path.remove_prefix(dot + 1);
    }
}

bool IsOrdinalKind(TTypeKind kind) {
    return kind == TTypeKind::Integer || kind == TTypeKind::Int64;
}

std::optional<std::int64_t> GetOrdProp(const TPropertyTarget& target) {
    if (!target.Property || !IsOrdinalKind(target.Property->Kind))
        return std::nullopt;
    // Both ordinal kinds carry their value in the int64_t alternative.
    return std::get<std::int64_t>(target.Property->Get(*target.Object));
}

bool SetOrdProp(const TPropertyTarget& target, std::int64_t value) {
    if (!target.Property || !IsOrdinalKind(target.Property->Kind) || !target.Property->Set)
        return false;
    // Keeps only the low 32 bits before the setter sees the value: 0x1'0000'0005 becomes 5.
    if (target.Property->Kind == TTypeKind::Integer)
        value = static_cast<std::int32_t>(value);
    target.Property->Set(*target.Object, TPropValue(value));
    return true;
}

void AssignPublished(IPublished& target, const IPublished& source) {
    if (&target == &source)
        return;
    const TPropertyList& targetProperties = target.Published();
    for (const TPublishedProperty* from : source.Published().All()) {
        const TPublishedProperty* to = targetProperties.Find(from->Name);
        // Skips read-only targets, kind mismatches and object-valued properties, so only plain
        // values are copied. Names match in any letter case.
        if (!to || !to->Set || to->Kind != from->Kind || to->Kind == TTypeKind::Class)
            continue;
        to->Set(target, from->Get(source));
    }
}

} // namespace ui
