// Hand-written members of master Setting, included inside the class body: the server tunables.
// Every read looks the key up and parses its text again; only the key texts are kept.

 public:
  // The value parsed as a decimal int32 (white space and a sign allowed), else defaultValue.
  int32_t GetInt(const std::string& name, int32_t defaultValue) const;
  // The value parsed as a decimal float, else defaultValue.
  float GetFloat(const std::string& name, float defaultValue) const;
  // The value as stored (also when empty), else defaultValue when the key is missing.
  std::string GetString(const std::string& name, std::string defaultValue) const;

  int32_t EnemyHpScale() const {
    static const std::string key("enemy_hp_scale");
    return GetInt(key, 1000);
  }
  int32_t EnemyAtkScale() const {
    static const std::string key("enemy_atk_scale");
    return GetInt(key, 1000);
  }
  int32_t EnemyDefScale() const {
    static const std::string key("enemy_def_scale");
    return GetInt(key, 1000);
  }
  int32_t BattleCriticalRate() const {
    static const std::string key("battle_critical_rate");
    return GetInt(key, 50);
  }
  int32_t BattleCriticalLukRate() const {
    static const std::string key("battle_critical_luk_rate");
    return GetInt(key, 15);
  }
  int32_t BattleCriticalDamageRate() const {
    static const std::string key("battle_critical_damage_rate");
    return GetInt(key, 1500);
  }
  int32_t BattleBaseHitRate() const {
    static const std::string key("battle_base_hit_rate");
    return GetInt(key, 200);
  }
  int32_t BattleMinimumDamage() const {
    static const std::string key("battle_minimum_damage");
    return GetInt(key, 1);
  }
  int32_t BattleResistRate() const {
    static const std::string key("battle_resist_rate");
    return GetInt(key, 900);
  }
  int32_t BattleWeakRate() const {
    static const std::string key("battle_weak_rate");
    return GetInt(key, 1200);
  }
  int32_t BattleAttributeRate() const {
    static const std::string key("battle_attribute_rate");
    return GetInt(key, 100);
  }
  // Growth coefficients are stored in thousandths.
  double AdmiralGrowthVeryEarlyCoeff() const {
    static const std::string key("admiral_growth_very_early_coeff");
    return GetInt(key, 1140) / 1000.0;
  }
  double AdmiralGrowthEarlyCoeff() const {
    static const std::string key("admiral_growth_early_coeff");
    return GetInt(key, 1070) / 1000.0;
  }
  double AdmiralGrowthLateCoeff() const {
    static const std::string key("admiral_growth_late_coeff");
    return GetInt(key, 1070) / 1000.0;
  }
  double AdmiralGrowthVeryLateCoeff() const {
    static const std::string key("admiral_growth_very_late_coeff");
    return GetInt(key, 1140) / 1000.0;
  }
  double BattlearkGrowthVeryEarlyCoeff() const {
    static const std::string key("battleark_growth_very_early_coeff");
    return GetInt(key, 1140) / 1000.0;
  }
  double BattlearkGrowthEarlyCoeff() const {
    static const std::string key("battleark_growth_early_coeff");
    return GetInt(key, 1070) / 1000.0;
  }
  double BattlearkGrowthLateCoeff() const {
    static const std::string key("battleark_growth_late_coeff");
    return GetInt(key, 1070) / 1000.0;
  }
  double BattlearkGrowthVeryLateCoeff() const {
    static const std::string key("battleark_growth_very_late_coeff");
    return GetInt(key, 1140) / 1000.0;
  }
