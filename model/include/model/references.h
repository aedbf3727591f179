// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "measurement/plot_view.h"
#include "model/plot_model.h"

namespace model {

// Another sample file's curves, read whole to be compared with the curves
// being looked at, numbered from sample 0 as a file loaded at start is. It is
// never appended to, played back or followed.
struct Reference {
    std::string name;  // the file's name, without its folder
    PlotModel curves;
};

// The references beside the curves of the model of what is plotted: at most
// `most`, in the order they were added.
class References {
public:
    static constexpr std::size_t most = 4;

    std::size_t size() const { return references_.size(); }
    bool empty() const { return references_.empty(); }
    const Reference& operator[](std::size_t index) const { return *references_.at(index); }

    // Reads `file` into a reference named `name`, as a Load with "don't
    // simulate" checked reads it when the window has just been created: by
    // the same rules, converted with its own header, the value axis left
    // alone; `keepGoing` is asked as PlotView::keepPlotting is. Returns
    // whether it was added: not when `keepGoing` stopped it. Throws
    // membaca::Failure "At most four files can be compared; remove one
    // first" when `most` are held, and what such a Load throws; either way
    // nothing changes.
    bool add(const std::string& file, std::string name, char decimalSeparator,
             const std::function<bool(const measurement::PlotView::PlotProgress&)>& keepGoing = {});
    // Index < size().
    void remove(std::size_t index);

private:
    std::vector<std::unique_ptr<Reference>> references_;
};

}  // namespace model
