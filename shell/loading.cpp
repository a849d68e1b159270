/*
 * Runs the loading panel: its fades, its rotating tips and its progress display. FadeIn activates
 * the node before driving the animator, and a node that was inactive then gets OnEnable, which
 * draws a tip and starts the rotation's clock. Update compares game time with that stamp. FadeOut
 * works backwards: it plays the hiding transition if the panel had reached its shown state, and
 * deactivates the node last.
 */
#include "shell/loading.h"

#include "base/format.h"
#include "engine/task/when_all.h"
#include "engine/core/node.h"
#include "engine/loop/time.h"
#include "engine/platform/random.h"
#include "framework/mono_behaviour_extensions.h"

namespace kavro::scenes::game {

namespace tips {

void Tips::Set(const std::string& title, const std::string& description) {
  if (auto* t = Title.Get()) t->SetText(title);
  if (auto* d = Description.Get()) d->SetText(description);
}
void Tips::Enable() {
  if (GetNode()) GetNode()->SetActive(true);
}
void Tips::Disable() {
  if (GetNode()) GetNode()->SetActive(false);
}
// Reads the node's own flag, so the answer does not depend on whether the loading panel around it
// is active; FadeIn asks before it activates the panel.
bool Tips::IsEnabled() const { return GetNode() && GetNode()->ActiveSelf(); }

}  // namespace tips

const std::vector<Loading::Tip>& Loading::TipContents() {
  // Built on the first call and shared by all panels. NextTip indexes the table without an
  // emptiness check, so it must keep at least one entry.
  static const std::vector<Tip> tips = {
      {"前衛", "戦闘時に前列に配置される３ユニット。\n前衛・後衛の両方に対して攻撃を行う。\nただし敵前衛・後衛の両方から攻撃を受ける。\nターン開始時のスキルチャージ量が後衛よりも少ない。"},
      {"後衛", "戦闘時に後列に配置される３ユニット。\n敵前衛にしか攻撃できないが、前衛からしか攻撃を受けない。\nターン開始時のスキルチャージ量が前衛よりも多い。"},
      {"派閥相性", "アドミラルには３すくみの派閥相性が存在する。\n派閥相性の有利不利によって、与えるダメージと受けるダメージが増加・減少する。"},
      {"派閥相性【全人類移民派】", "「選民移民派」のユニットに対しては有利だが、\n「終末派」のユニットに対しては不利。"},
      {"派閥相性【選民移民派】", "「終末派」のユニットに対しては有利だが、\n「全人類移民派」のユニットに対しては不利。"},
      {"派閥相性【終末派】", "「全人類移民派」のユニットに対しては有利だが、\n「選民移民派」のユニットに対しては不利。"},
      {"スキル", "アドミラルは最大２つまでスキルを持っており、\n効果によって「攻撃スキル」「回復スキル」「バフスキル」\n「デバフスキル」「その他のスキル」に分けられる。\nスキル強化を行うことでチャージに必要なターン数を短縮でき\nる。"},
      {"距離", "艦隊間の距離はターンが経過するごとに近づいていく。\nただし、短距離より近くなることはない。\n攻撃が届く距離はバトルアークのタイプで決まっており、\n中型艦は中距離、小型艦は短距離から攻撃が可能になる。\n次のBATTLEに進むと敵との距離が変わる場合がある。"},
      {"コンティニュー", "戦闘で敗北した場合、アークプリズムを15個使うことで\nコンティニューすることができる。"},
      {"「WEAK」「RESIST」", "戦闘中、有利派閥のユニットが攻撃した際は「WEAK」が、\n不利派閥のユニットが攻撃した際は「RESIST」が表示される。"},
      {"操艦条件", "アドミラルとバトルアークにはそれぞれ「操艦条件」が設定されており、どちらか一方でも「操艦条件」を満たしていない場合は乗艦できない。"},
      {"編成", "艦隊は６つのユニットで構成されるが、自分で編成できるのは\n５つまで。残りの１ユニットは出撃前にサポートユニットから\n選択する。\nユニットを５つ編成せずとも出撃可能で、ユニットを編成\nしなかった箇所にはコスト０のユニットが自動で加わる。"},
      {"造船", "資材を消費して新たなバトルアークを造船することができる。\nバトルアークは情報解析でも入手できるが、造船でしか手に入れることのできないバトルアークが存在する。"},
      {"お気に入り設定", "お気に入りに設定したアドミラルはホーム画面に表示される。"},
      {"アドミラルラウンジ", "アドミラルラウンジでは１日１回タロット占いを受けることができる。\n占いの結果によっては特別なアドミラルが現れ、\nホーム画面に表示することができる。"},
      {"ミッション", "ミッションを達成することで報酬が獲得できる。\nミッションには達成期限があるものもある。"},
      {"情報解析室", "アークプリズムを消費し、アドミラルやバトルアークを獲得する\n「情報解析」を行うことができる。\n１回の情報解析にはアークプリズムを５０個必要とする。"},
      {"サポート設定", "総提督室にてサポート設定を行うと、設定したユニットを\n他のユーザーがサポートユニットとして使用できるようになる。"},
      {"修復力", "BATTLEとBATTLEの間に回復するＨＰの量を示す\nパラメータ。\nアドミラルとバトルアークにそれぞれ設定されている。\n６ユニットの値を合計した量のＨＰが回復する"},
      {"艦隊総合値", "サポートユニットを含めた６ユニットによる艦隊の強さを示す\n数値。"},
      {"リーダーバッジ", "総提督を務めるアドミラルのみがもつ。\n総提督を務めるアドミラルをリーダーに設定した場合に\n自動的に発動する。"},
      {"幸運度", "アドミラルだけが持っているパラメータで、\nクリティカル率に影響する。\nアドミラル強化にて、レアリティ・名称が同一のアドミラルを\n素材として強化することで上昇させることができる。"},
  };
  return tips;
}

// Looked up on first use and then kept; null when the node has no animator, which callers check.
engine::media::Animator* Loading::Animator() {
  if (!_animator) _animator = GetComponent<engine::media::Animator>();
  return _animator.Get();
}

void Loading::NextTip() {
  const auto& tips = TipContents();
  const int count = static_cast<int>(tips.size());
  // The upper bound is exclusive: 22 tips give 0 to 21. _currentIndex starts at -1, so the first
  // draw is accepted whatever it is.
  int index = engine::platform::Random::Range(0, count);
  // A single tip can only repeat.
  while (count > 1 && index == _currentIndex) index = engine::platform::Random::Range(0, count);
  _currentIndex = index;
  if (auto* t = Tips.Get()) t->Set(tips[index].title, tips[index].description);
  // Stamped even when there is no tips panel, so Update waits the full interval again instead of
  // drawing every frame.
  _startTime = engine::Time::time();
}

void Loading::OnEnable() { NextTip(); }

void Loading::Update() {
  if (engine::Time::time() - _startTime >= 30.0f) NextTip();
}

void Loading::SetSpeed(float speed) {
  engine::media::Animator* a = Animator();
  if (!a) return;
  a->SetFloat("Speed", speed);
  a->speed = speed;
}

engine::Task<void> Loading::FadeIn(bool fast) {
  tips::Tips* panel = Tips.Get();
  if (fast) {
    if (panel) panel->Disable();
  } else if (panel && !panel->IsEnabled() && !TipContents().empty()) {
    const auto& tips = TipContents();
    // This text lasts only if the panel is already active; otherwise the activation below runs
    // OnEnable, whose draw replaces it. _currentIndex and the rotation's clock are not touched
    // here.
    const auto& tip = tips[engine::platform::Random::Range(0, static_cast<int>(tips.size()))];
    panel->Set(tip.title, tip.description);
    panel->Enable();
  }
  if (GetNode()) GetNode()->SetActive(true);
  SetSpeed(fast ? 4.0f : 1.0f);
  engine::media::Animator* a = Animator();
  if (!a) co_return;
  a->SetBool("Loading", true);
  co_await core::MonoBehaviourExtensions::WaitAnimator(this, a, "Loading", 0);
}

engine::Task<void> Loading::FadeOut(bool fast) {
  if (!GetNode() || !GetNode()->ActiveInHierarchy()) co_return;
  engine::media::Animator* a = Animator();
  // Asks for the state reached, not the bool, which FadeIn sets before the transition has played.
  // A fade-out during that transition therefore skips the animation and hides the panel at once.
  if (a && a->GetCurrentAnimatorStateInfo(0).IsName("Loading")) {
    SetSpeed(fast ? 2.0f : 1.0f);
    a->SetBool("Loading", false);
    co_await core::MonoBehaviourExtensions::WaitAnimator(this, a, "Idle", 0);
  }
  if (GetNode()) GetNode()->SetActive(false);
}

void Loading::Process(float current, float whole) {
  (void)current;
  // Passed on unscaled: 42.5 sets the bar to 42.5, so the slider's range has to be in percent.
  if (auto* bar = ProgressBar.Get()) bar->SetValue(whole);
  if (auto* text = PercentText.Get()) text->SetText(base::Format(whole, "N2") + "%");
}

}  // namespace kavro::scenes::game
