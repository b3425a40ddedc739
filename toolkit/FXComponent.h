#pragma once
// The toolkit's theming interface, kept free of any window type so that the colour sets and
// their notifications are part of the portable core.

namespace lumo {

// Implemented by every toolkit control, container, panel and form.
class IFXComponent {
public:
    virtual void UpdateTheme(bool UpdateChildren) = 0;

protected:
    ~IFXComponent() = default;
};

// Implemented by owners that are filled in from a stored form: while Loading() is true, changes
// to their colour sets do not notify them.
class IFXLoading {
public:
    virtual bool Loading() const = 0;

protected:
    ~IFXLoading() = default;
};

} // namespace lumo
