#include "core/forms/ItemRunner.h"

namespace {
ItemRunner& runner()
{
    static ItemRunner r;
    return r;
}
} // namespace

void SetItemRunner(ItemRunner r)
{
    runner() = std::move(r);
}

void RunItem(const QString& itemName)
{
    // A copy: the item may replace the runner while it runs.
    const ItemRunner r = runner();
    if (r)
        r(itemName);
}
