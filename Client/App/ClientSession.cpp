/*
 * Stamps each line with Now and keeps the newest 32.
 */
#include "Client/App/ClientSession.h"

void FClientSession::AddFeedLine(std::string Text)
{
    Feed.push_back({std::move(Text), Now});
    while (Feed.size() > 32)
    {
        Feed.pop_front();
    }
}
