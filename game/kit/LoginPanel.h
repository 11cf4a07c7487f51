#pragma once
// The player-name panel that the menu and the play-mode choice show at the top left: the log-in
// icon, the name box and the lobby name, and the Play Games sign-in wait behind it.

namespace eng {
class Label;
class Node;
}  // namespace eng

namespace loginpanel {

/// Puts the icon "iconLogin", the name box and a label with CustomVar::getGPlayUsername() on the
/// panel button; returns the label (null without a panel).
eng::Label* fill(eng::Node* panel);
/// The sign-in checks made when a screen with the panel is created. False when there is nothing
/// to wait for (Play Games off, or the player already signed in); true when the icon now shows
/// "IconLogOff.png" and the screen should poll `showWhenLoggedIn` every 0.1 s.
bool needsLoginWait(eng::Node* panel);
/// Asks for the player's name; once signed in, shows it and the log-in icon again and returns
/// true (the wait is over).
bool showWhenLoggedIn(eng::Node* panel, eng::Label* name);

}  // namespace loginpanel
