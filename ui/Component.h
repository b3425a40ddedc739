#pragma once
// Components owned by a component and freed by it, with a name and a tag.
#include <cstdint>
#include <string>
#include <vector>

namespace ui {

class TComponent {
public:
    explicit TComponent(TComponent* owner);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return FOwner; }
    const std::vector<TComponent*>& Components() const { return FComponents; }
    TComponent* FindComponent(const std::wstring& name) const;

    std::wstring Name;
    std::intptr_t Tag = 0;

private:
    TComponent* FOwner;
    std::vector<TComponent*> FComponents;
};

} // namespace ui
