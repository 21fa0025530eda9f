#!/usr/bin/python3
# Prints the AT-SPI tree of a running igate-config, presses "Read Config"
# through its action and prints the text-changed events that follow (for a
# by-hand check with a screen reader's eyes). Needs python3-pyatspi and an
# AT-SPI bus; see docs/accessibility-tree.txt for how it was run.
import pyatspi, sys, time
from gi.repository import GLib
desk = pyatspi.Registry.getDesktop(0)
app = None
for a in desk:
    if a and a.name and 'igate' in a.name.lower():
        app = a
if app is None:
    print("apps:", [a.name for a in desk if a]); sys.exit(1)
def relation_name(r):
    # "LABEL_FOR", whichever pyatspi names the relation types.
    if hasattr(r, 'getRelationTypeName'):
        return r.getRelationTypeName()
    kind = r.getRelationType()
    nick = getattr(kind, 'value_nick', None)
    return nick.upper().replace('-', '_') if nick else str(kind)
def walk(node, depth=0, out=[]):
    for c in node:
        if c is None: continue
        rel = [relation_name(r) for r in c.getRelationSet()]
        acts = []
        try:
            ai = c.queryAction(); acts = [ai.getName(i) for i in range(ai.nActions)]
        except NotImplementedError: pass
        val = ''
        try:
            vi = c.queryValue(); val = f' value={vi.currentValue} range={vi.minimumValue}..{vi.maximumValue}'
        except NotImplementedError: pass
        print('  '*depth + f'{c.getRoleName()} "{c.name}" desc="{c.description}" rel={rel} actions={acts}{val}')
        out.append(c)
        walk(c, depth+1, out)
    return out
nodes = walk(app)
events = []
def on(ev):
    events.append((ev.type, ev.source.name if ev.source else '', str(ev.any_data)))
pyatspi.Registry.registerEventListener(on, 'object:text-changed')
# press Read Config through its action
for n in nodes:
    if n.getRoleName() == 'push button' and n.name == 'Read Config':
        n.queryAction().doAction(0)
loop = GLib.MainLoop()
GLib.timeout_add(4000, loop.quit)
loop.run()
print("text-changed events:")
for e in events: print("  ", e)
