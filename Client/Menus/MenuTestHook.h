#pragma once
// FMenuTestHook: lets a scripted run press the menus' buttons by their label, set their number fields,
// and read what each frame showed, without moving a mouse. A button named in Press counts as clicked the
// next time it is drawn; "LABEL=VALUE" sets the number field of that label the next time it is drawn.
// Every label and text drawn in a frame is listed until the next frame begins.

#include <charconv>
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
    // True when a value queued for the number field with this label is taken now, into OutValue. A value
    // that is not a whole number is never taken (the script stops there, visibly).
    bool TakeValue(const std::string& Label, int& OutValue)
    {
        Shown.push_back(Label);
        const std::string Prefix = Label + "=";
        if (bClickTaken || Pending.empty() || Pending.front().rfind(Prefix, 0) != 0)
        {
            return false;
        }
        const std::string& Asked = Pending.front();
        int Value = 0;
        const auto [End, Error] =
            std::from_chars(Asked.data() + Prefix.size(), Asked.data() + Asked.size(), Value);
        if (Error != std::errc() || End != Asked.data() + Asked.size())
        {
            return false;
        }
        OutValue = Value;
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
