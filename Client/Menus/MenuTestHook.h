#pragma once
// FMenuTestHook: lets a scripted run press the menus' buttons by their label and read what each frame
// showed, without moving a mouse. A button named in Press counts as clicked the next time it is drawn;
// every label and text drawn in a frame is listed until the next frame begins.

#include <deque>
#include <string>
#include <vector>

class FMenuTestHook
{
public:
    // Queues a click on the widget with this label; clicks are taken one per frame, in order.
    void Press(std::string Label) { Pending.push_back(std::move(Label)); }
    bool HasPending() const { return !Pending.empty(); }

    // Called by the screens at the start of each frame.
    void BeginFrame()
    {
        Shown.clear();
        bClickTaken = false;
    }
    // True when the widget's queued click is taken now.
    bool TakeClick(const std::string& Label)
    {
        Shown.push_back(Label);
        if (bClickTaken || Pending.empty() || Pending.front() != Label)
        {
            return false;
        }
        Pending.pop_front();
        bClickTaken = true;
        return true;
    }
    void NoteText(const std::string& Text) { Shown.push_back(Text); }

    const std::vector<std::string>& GetShown() const { return Shown; }
    bool Showed(const std::string& Text) const
    {
        for (const std::string& Each : Shown)
        {
            if (Each.find(Text) != std::string::npos)
            {
                return true;
            }
        }
        return false;
    }

private:
    std::deque<std::string> Pending;
    std::vector<std::string> Shown;
    bool bClickTaken = false;
};
