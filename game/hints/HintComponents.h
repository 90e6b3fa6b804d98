// Registration of the guidance components: the popups' speaker, the idle hints and the assist
// mode's obstacle taps.
#pragma once

void RegisterHintComponents();
